// SPDX-License-Identifier: MIT
#pragma once
// The flag words of the dialog's sliders and strip selectors, as their control rows give them.
#include <cstdint>

namespace ondamere {

namespace sliderFlag {
inline constexpr std::int32_t centred = 0x01;              // numbers around the middle, default the middle
inline constexpr std::int32_t noDoubleClickReset = 0x02;
inline constexpr std::int32_t track = 0x04;                // every slider of the dialog sets it
inline constexpr std::int32_t twoKnobs = 0x80;
}  // namespace sliderFlag

namespace stripFlag {
inline constexpr std::int32_t gridStyle = 0x02;
inline constexpr std::int32_t transparentFrame = 0x08;  // drawn with white transparent over the paper
}  // namespace stripFlag

}  // namespace ondamere
