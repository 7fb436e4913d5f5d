// SPDX-License-Identifier: MIT
#pragma once
// An etched frame (around a waveform diagram or a selector) that can describe itself in the status
// line. It takes no mouse input until its maker switches input on.
#include <cstdint>
#include <string_view>

#include "platform/geometry.h"
#include "ui/control.h"

namespace ondamere {

class DiagramBox : public Control {
 public:
  DiagramBox(UiSurface& surface, const platform::Rect& rect, std::string_view statusText);

  // With input on: a move inside the frame (edges included) shows the text and is consumed.
  std::int32_t handleMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) override;
  // The closed frame, whatever `visible` says.
  void paint(platform::Canvas* dc) override;

  const platform::Rect& frame() const { return frame_; }

 private:
  platform::Rect frame_;
};

}  // namespace ondamere
