// SPDX-License-Identifier: MIT
#pragma once
// The preview's buffers and flags as the render engine reads and writes them. The dialog's
// preview window owns one and registers it in the library while it exists.
#include <cstdint>

namespace ondamere {

class PreviewBuffers {
 public:
  virtual ~PreviewBuffers() = default;

  const std::uint8_t* source = nullptr;  // reduced host image
  std::uint8_t* output = nullptr;        // preview result, also the display image
  const std::uint8_t* mask = nullptr;    // reduced selection
  std::int32_t imageWidth = 0;
  std::int32_t imageHeight = 0;
  std::int32_t displayWidth = 0;  // row length of all three buffers, in pixels
  bool sourceLoaded = false;
  bool forceRender = false;
  bool displayReady = false;
  bool suspended = false;  // a buffer is missing: passes touch nothing
  bool rendering = false;  // a pass is writing into `output`, which is then no picture
  std::uint32_t renderStart = 0;  // tick count when the last pass began
};

}  // namespace ondamere
