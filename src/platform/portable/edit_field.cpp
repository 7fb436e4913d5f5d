// SPDX-License-Identifier: MIT
// The portable edit control: one line of text in a white box, typed into while it has the focus.
#include <algorithm>

#include "platform/portable/edit_text.h"
#include "platform/portable/system_control_factory.h"
#include "platform/system_controls.h"

namespace ondamere::platform {
namespace {

constexpr std::uint32_t kSetText = 0x000C;    // WM_SETTEXT
constexpr std::uint32_t kKillFocus = 0x0008;  // WM_KILLFOCUS
constexpr std::uint32_t kSetFocus = 0x0007;   // WM_SETFOCUS
constexpr std::uint32_t kLimitText = 0x00C5;  // EM_LIMITTEXT
constexpr std::size_t kMaxText = 255;

class EditField : public SystemControl {
 public:
  std::int32_t fixedHeight() const override { return 19; }

  std::intptr_t handle(Window* self, std::uint32_t message, WParam wParam, LParam) override {
    switch (message) {
      case kSetText:
      case kSetFocus:
      case kKillFocus:
        edit_.followFocus(focusWindow() == self, self->text);
        return 0;
      case kLimitText:
        edit_ = EditText(wParam ? std::min<std::size_t>(wParam, kMaxText) : kMaxText);
        return 0;
      case msg::leftButtonDown:
      case msg::leftButtonDoubleClick:
        setFocus(self);
        return 0;
      case msg::keyDown: {
        bool consumed = false;
        if (edit_.key(self->text, wParam, keyHeld(key::control), consumed)) changed(self);
        return consumed ? 1 : 0;
      }
      case msg::character:
        if (edit_.character(self->text, wParam)) changed(self);
        return 1;
      default:
        return 0;
    }
  }

  void draw(Window* self, Image& view, Point origin) override {
    const Rect box = clientRect(self).offset(origin.x, origin.y);
    const bool focused = focusWindow() == self;
    drawEntryBox(view, box, focused);
    edit_.draw(view, {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2}, box.left + 4, box.top + 3, self->text,
               focused);
  }

 private:
  EditText edit_{kMaxText};

  static void changed(Window* self) {
    if (Window* parent = parentWindow(self))
      sendMessage(parent, msg::command, makeWParam(dialogItemId(self), kEditChanged), reinterpret_cast<LParam>(self));
  }
};

}  // namespace

std::unique_ptr<SystemControl> makeEditField() { return std::make_unique<EditField>(); }

}  // namespace ondamere::platform
