// SPDX-License-Identifier: MIT
#pragma once
// One dialog's drawing surface and its custom controls, living as long as the module; a UiContext
// fills it for each run of the dialog.
#include <array>
#include <cstdint>

#include "platform/geometry.h"

namespace ondamere {

namespace platform {
struct Module;
struct Window;
struct Canvas;
}  // namespace platform
class Control;
class SkinBitmap;
struct FilterRun;

inline constexpr std::size_t kMaxControls = 100;

struct UiSurface {
  std::int32_t controlCount = 0;
  platform::Module* instance = nullptr;
  platform::Window* window = nullptr;
  // The window canvas while the dialog paints, routes a mouse message or creates its controls.
  platform::Canvas* paintDC = nullptr;
  platform::Canvas* composeDC = nullptr;  // the off-screen composition canvas
  SkinBitmap* background = nullptr;       // the paper tile
  // In creation order; parameter i of the ParameterSet is bound to controls[i].
  std::array<Control*, kMaxControls> controls{};
  platform::Rect statusRect;
  FilterRun* run = nullptr;  // null for the preset-name dialog
  std::int32_t presetBoxId = 0;
};

}  // namespace ondamere
