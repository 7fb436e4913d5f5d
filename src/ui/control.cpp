// SPDX-License-Identifier: MIT
#include "ui/control.h"

#include "platform/graphics.h"
#include "ui/dialog_resources.h"
#include "ui/skin_bitmap.h"
#include "ui/skin_drawing.h"
#include "ui/ui_surface.h"

namespace ondamere {

BorrowedCanvas::BorrowedCanvas(UiSurface& surface) : surface_(surface) {
  if (surface.paintDC) {
    canvas_ = surface.paintDC;
    return;
  }
  canvas_ = taken_ = platform::windowCanvas(surface.window);
  prepareCanvas(taken_);
}

BorrowedCanvas::~BorrowedCanvas() {
  if (taken_) platform::releaseCanvas(surface_.window, taken_);
}

Control::Control(UiSurface& owner, std::string_view text) : statusText(text.substr(0, kMaxStatusText)), surface(&owner) {
  if (owner.controlCount >= 0 && std::size_t(owner.controlCount) < kMaxControls) {
    owner.controls[std::size_t(owner.controlCount++)] = this;
    listed = true;
  }
}

void repaintControl(Control& control) {
  if (control.paintedDisabled) return;
  BorrowedCanvas dc(*control.surface);
  control.paint(dc.get());
  if (!control.visible) control.paintedDisabled = 1;
}

void setEnabled(Control& control, bool on) {
  if (on) {
    control.paintedDisabled = 0;
    control.visible = 1;
    control.inputEnabled = 1;
  } else {
    control.visible = 0;
    control.inputEnabled = 0;
  }
  repaintControl(control);
}

void showStatus(Control& control, bool show) {
  const std::int32_t wanted = show ? 1 : 0;
  if (wanted == control.statusShown || control.statusText.empty()) return;
  UiSurface& s = *control.surface;
  const platform::Rect& r = s.statusRect;
  if (s.background) tile(*s.background, s.composeDC, r.left, r.top, r.right, r.bottom);
  if (show) {
    platform::setTextColor(s.composeDC, skinColor::outlineBlack);
    drawText(s.composeDC, r.left, r.top, control.statusText);
  }
  BorrowedCanvas dc(s);
  present(dc.get(), s.composeDC, r);
  control.statusShown = wanted;
}

void postCommand(const Control& control, std::int32_t number) {
  platform::postMessage(control.surface->window, kCommandMessage, platform::WParam(std::uint32_t(number)), 0);
}

}  // namespace ondamere
