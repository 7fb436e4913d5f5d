// SPDX-License-Identifier: MIT
#pragma once
// The dialog's live preview: a control without input over a 500 x 500 area that shows the render
// engine's result on a reduced copy of the host image, and the drawing time below it.
//
// It owns the buffers the engine renders from and into (PreviewBuffers) and is the library's
// `preview` while it exists, which makes the engine's passes preview passes. Its first paint
// reduces the host image by area averaging and runs the first pass. A buffer or image that cannot
// be made suspends it: it then draws nothing and the engine's passes do nothing.
#include <cstdint>
#include <memory>

#include "engine/preview_buffers.h"
#include "platform/geometry.h"
#include "platform/graphics.h"
#include "ui/control.h"

namespace ondamere {

inline constexpr std::uint8_t kPaperRed = 227, kPaperGreen = 217, kPaperBlue = 203;

class PreviewWindow : public Control, public PreviewBuffers {
 public:
  // The main dialog passes (26, 22, 526, 522), (24, 528, 54, 543) and 2001.
  PreviewWindow(UiSurface& surface, platform::Rect area, platform::Rect meterRect, std::int32_t command);
  ~PreviewWindow() override;

  std::int32_t handleMouse(platform::Window*, std::uint32_t, platform::WParam, platform::LParam) override { return 0; }
  void paint(platform::Canvas* dc) override;

  // The next paint renders: set by undo, redo and preset selection.
  void forceRedraw();

  std::int32_t displayHeight = 0;
  platform::Rect area;       // right and bottom cut to whole groups of 4 pixels
  platform::Rect meterRect;  // the drawing-time box

 private:
  void transferHostImage();
  void convertForDisplay();

  std::unique_ptr<std::uint8_t[]> sourceBuffer_, outputBuffer_, maskBuffer_;
  std::int32_t channelCount_ = 3;
  platform::Image* displayImage_ = nullptr;
  platform::Canvas* displayDC_ = nullptr;
};

// The in-place conversion of a pass's output into the 24-bit display rows (blue, green, red),
// paper colour outside the image and four channels composed over a checkerboard.
void convertPreviewOutput(std::uint8_t* output, std::int32_t channels, std::int32_t displayWidth,
                          std::int32_t displayHeight, std::int32_t imageWidth, std::int32_t imageHeight);

}  // namespace ondamere
