// SPDX-License-Identifier: MIT
// The system controls of the portable backend: combo boxes (drop-down list, editable drop-down),
// push buttons and labels, drawn in a plain light style over the root view (edit fields: edit_field.cpp).
// Implements: comboReset, comboAdd, comboCount, comboSelect, comboSelection, comboText,
// clickButton, makeSystemControl.
#include <strings.h>

#include <algorithm>

#include "platform/portable/edit_text.h"
#include "platform/portable/system_control_factory.h"
#include "platform/system_controls.h"

namespace ondamere::platform {
namespace {

constexpr std::uint32_t kSetText = 0x000C;    // WM_SETTEXT
constexpr std::uint32_t kKillFocus = 0x0008;  // WM_KILLFOCUS
constexpr std::uint32_t kSetFocus = 0x0007;   // WM_SETFOCUS
constexpr std::int32_t kFieldHeight = 21;
constexpr std::int32_t kRowHeight = 15;
constexpr std::int32_t kMaxRows = 12;
constexpr std::int32_t kArrowWidth = 17;
constexpr std::size_t kMaxText = 255;
constexpr Color kFrame = rgb(122, 122, 122);
constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kInk = rgb(0, 0, 0);
constexpr Color kHighlight = rgb(0, 120, 215);
constexpr Color kFace = rgb(240, 240, 240);

Point signedPoint(LParam l) {
  return {std::int16_t(lowWord(std::uintptr_t(l))), std::int16_t(highWord(std::uintptr_t(l)))};
}

void notifyParent(Window* self, std::uint16_t code) {
  if (Window* parent = parentWindow(self))
    sendMessage(parent, msg::command, makeWParam(dialogItemId(self), code), reinterpret_cast<LParam>(self));
}

class ComboBox : public SystemControl {
 public:
  explicit ComboBox(bool editable) : editable_(editable) {}

  std::int32_t fixedHeight() const override { return kFieldHeight; }

  void reset(Window* self) {
    items_.clear();
    selection_ = -1;
    first_ = 0;
    close();
    if (!editable_) setWindowText(self, "");
  }
  std::int32_t add(std::string_view text) {
    items_.emplace_back(text.substr(0, kMaxText));
    return std::int32_t(items_.size()) - 1;
  }
  std::int32_t count() const { return std::int32_t(items_.size()); }
  std::int32_t selection() const { return selection_; }
  std::string text(std::int32_t i) const { return i >= 0 && i < count() ? items_[i] : std::string(); }
  std::int32_t select(Window* self, std::int32_t index) {
    if (index < -1 || index >= count()) {
      selection_ = -1;
      return -1;
    }
    selection_ = index;
    if (index >= 0) {
      setWindowText(self, items_[index]);
      if (index < first_) first_ = index;
      else if (index >= first_ + rows()) first_ = index - rows() + 1;
    } else if (!editable_) {
      setWindowText(self, "");
    }
    return index;
  }

  std::intptr_t handle(Window* self, std::uint32_t message, WParam wParam, LParam lParam) override {
    const Point p = signedPoint(lParam);
    const Rect field = clientRect(self);
    switch (message) {
      case kSetText:
      case kSetFocus:
        // The text shown anew is selected while the box has the focus, so typing replaces it.
        edit_.followFocus(focusWindow() == self, self->text);
        return 0;
      case kKillFocus:
        edit_.followFocus(false, self->text);
        close();
        return 0;
      case msg::leftButtonDown:
      case msg::leftButtonDoubleClick:
        if (open_) {
          if (!listRect(self).contains(p)) close();
          return 0;
        }
        setFocus(self);
        if (!editable_ || p.x >= field.right - kArrowWidth) openList(self);
        return 0;
      case msg::leftButtonUp:
        if (open_ && listRect(self).contains(p)) {
          const std::int32_t row = rowAt(self, p);
          close();
          if (row >= 0) choose(self, row);
        }
        return 0;
      case msg::mouseMove:
        if (open_) hot_ = rowAt(self, p);
        return 0;
      case msg::mouseWheel: {
        const std::int32_t steps = std::int16_t(highWord(wParam)) > 0 ? -1 : 1;
        if (open_) first_ = std::clamp(first_ + steps, 0, std::max(0, count() - rows()));
        else if (!editable_) step(self, steps);
        return 0;
      }
      case msg::keyDown:
        return key(self, wParam);
      case msg::character:
        if (!editable_) return 0;
        if (edit_.character(self->text, wParam)) selection_ = -1;
        return 1;
      default:
        return 0;
    }
  }

  void draw(Window* self, Image& view, Point origin) override {
    const Rect box = clientRect(self).offset(origin.x, origin.y);
    const bool focused = focusWindow() == self;
    drawEntryBox(view, box, focused);
    const Rect textBox{box.left + 2, box.top + 2, box.right - kArrowWidth, box.bottom - 2};
    Color ink = kInk;
    if (focused && !editable_ && !open_) {
      fillRect(view, textBox, kHighlight);
      ink = kWhite;
    }
    if (editable_) edit_.draw(view, textBox, textBox.left + 2, box.top + 4, self->text, focused);
    else drawControlText(view, textBox, textBox.left + 2, box.top + 4, self->text, ink);
    // The drop-down arrow: a small dark triangle.
    const std::int32_t cx = box.right - kArrowWidth / 2 - 1, cy = box.top + 9;
    for (std::int32_t row = 0; row < 4; ++row)
      fillRect(view, {cx - 3 + row, cy + row, cx + 4 - row, cy + row + 1}, rgb(68, 68, 68));
  }

  void drawOverlay(Window* self, Image& view, Point origin) override {
    if (!open_) return;
    const Rect list = listRect(self).offset(origin.x, origin.y);
    fillRect(view, list, kWhite);
    strokeRect(view, list, rgb(100, 100, 100));
    for (std::int32_t r = 0; r < rows(); ++r) {
      const std::int32_t i = first_ + r;
      if (i >= count()) break;
      const Rect row{list.left + 1, list.top + 1 + r * kRowHeight, list.right - 1, list.top + 1 + (r + 1) * kRowHeight};
      const bool lit = i == (hot_ >= 0 ? hot_ : selection_);
      if (lit) fillRect(view, row, kHighlight);
      drawControlText(view, row, row.left + 3, row.top + 1, items_[i], lit ? kWhite : kInk);
    }
    if (count() > rows()) {  // where the visible rows lie in the whole list
      const std::int32_t track = list.height() - 4;
      const std::int32_t top = list.top + 2 + track * first_ / count();
      const std::int32_t height = std::max(4, track * rows() / count());
      fillRect(view, {list.right - 5, top, list.right - 2, top + height}, rgb(160, 160, 160));
    }
  }

 private:
  bool editable_;
  EditText edit_{kMaxText};
  std::vector<std::string> items_;
  std::int32_t selection_ = -1;
  std::int32_t first_ = 0;  // first row shown in the open list
  std::int32_t hot_ = -1;
  bool open_ = false;

  std::int32_t rows() const { return std::clamp(count(), 1, kMaxRows); }

  // Below the box when the list fits into the root view, otherwise above it.
  Rect listRect(Window* self) const {
    const Rect field = clientRect(self);
    const std::int32_t height = rows() * kRowHeight + 2;
    Window* root = rootWindow();
    const std::int32_t bottomInRoot =
        root ? screenToClient(root, clientToScreen(self, {0, field.bottom})).y + height : 0;
    if (root && bottomInRoot > clientRect(root).bottom) return {0, -height, field.right, 0};
    return {0, field.bottom, field.right, field.bottom + height};
  }
  std::int32_t rowAt(Window* self, Point p) const {
    const Rect list = listRect(self);
    if (!list.contains(p)) return -1;
    const std::int32_t i = first_ + (p.y - list.top - 1) / kRowHeight;
    return i >= 0 && i < count() ? i : -1;
  }
  void openList(Window* self) {
    if (items_.empty()) return;
    open_ = true;
    hot_ = -1;
    if (selection_ >= 0) first_ = std::clamp(selection_ - rows() / 2, 0, std::max(0, count() - rows()));
    setMouseCapture(self);
    noteScreenChanged();
  }
  void close() {
    if (open_ && mouseCapture()) setMouseCapture(nullptr);
    open_ = false;
    hot_ = -1;
    noteScreenChanged();
  }
  void choose(Window* self, std::int32_t index) {
    const bool changed = index != selection_ || editable_;
    select(self, index);
    if (changed) notifyParent(self, kComboSelectionChanged);
  }
  void step(Window* self, std::int32_t by) {
    if (items_.empty()) return;
    const std::int32_t next = std::clamp(selection_ < 0 ? 0 : selection_ + by, 0, count() - 1);
    if (next != selection_) choose(self, next);
  }
  std::intptr_t key(Window* self, WParam k) {
    if (k == key::enter || k == key::escape) {
      if (!open_) return 0;
      const std::int32_t row = hot_;
      close();
      if (k == key::enter && row >= 0) choose(self, row);
      return 1;
    }
    if (k == key::up || k == key::down) {
      if (open_) {
        const std::int32_t from = hot_ >= 0 ? hot_ : selection_;
        hot_ = std::clamp(from + (k == key::up ? -1 : 1), 0, count() - 1);
        first_ = std::clamp(first_, hot_ - rows() + 1, hot_);
        noteScreenChanged();
      } else {
        step(self, k == key::up ? -1 : 1);
      }
      return 1;
    }
    if (!editable_) return 0;
    bool consumed = false;
    if (edit_.key(self->text, k, keyHeld(key::control), consumed)) selection_ = -1;
    return consumed ? 1 : 0;
  }
};

class PushButton : public SystemControl {
 public:
  std::intptr_t handle(Window* self, std::uint32_t message, WParam, LParam lParam) override {
    if (message == msg::leftButtonDown) pressed_ = true;
    if (message == msg::leftButtonUp && pressed_) {
      pressed_ = false;
      if (clientRect(self).contains(signedPoint(lParam))) clickButton(self);
    }
    return 0;
  }
  void draw(Window* self, Image& view, Point origin) override {
    const Rect box = clientRect(self).offset(origin.x, origin.y);
    fillRect(view, box, kFace);
    strokeRect(view, box, focusWindow() == self ? rgb(0, 84, 153) : kFrame);
    Canvas probe;
    const std::int32_t width = textExtent(&probe, self->text).width;
    drawControlText(view, box, box.left + (box.width() - width) / 2, box.top + (box.height() - 13) / 2, self->text, kInk);
  }

 private:
  bool pressed_ = false;
};

class StaticText : public SystemControl {
 public:
  std::intptr_t handle(Window*, std::uint32_t, WParam, LParam) override { return 0; }
  void draw(Window* self, Image& view, Point origin) override {
    const Rect box = clientRect(self).offset(origin.x, origin.y);
    drawControlText(view, box, box.left, box.top, self->text, kInk);
  }
};

ComboBox* comboOf(Window* box) {
  return isWindow(box) && box->control ? dynamic_cast<ComboBox*>(box->control.get()) : nullptr;
}

}  // namespace

std::unique_ptr<SystemControl> makeSystemControl(const DialogItem& item) {
  if (::strcasecmp(item.className.c_str(), "COMBOBOX") == 0)
    return std::make_unique<ComboBox>((item.style & 3) != style::comboDropDownList);
  if (::strcasecmp(item.className.c_str(), "BUTTON") == 0) return std::make_unique<PushButton>();
  if (::strcasecmp(item.className.c_str(), "STATIC") == 0) return std::make_unique<StaticText>();
  if (::strcasecmp(item.className.c_str(), "EDIT") == 0) return makeEditField();
  return nullptr;
}

void drawEntryBox(Image& view, const Rect& box, bool focused) {
  fillRect(view, box, kWhite);
  strokeRect(view, box, focused ? rgb(0, 84, 153) : kFrame);
}

void fillRect(Image& view, const Rect& box, Color color) {
  for (std::int32_t y = box.top; y < box.bottom; ++y)
    for (std::int32_t x = box.left; x < box.right; ++x)
      if (view.contains(x, y)) view.at(x, y) = color;
}

void strokeRect(Image& view, const Rect& box, Color color) {
  fillRect(view, {box.left, box.top, box.right, box.top + 1}, color);
  fillRect(view, {box.left, box.bottom - 1, box.right, box.bottom}, color);
  fillRect(view, {box.left, box.top, box.left + 1, box.bottom}, color);
  fillRect(view, {box.right - 1, box.top, box.right, box.bottom}, color);
}

void drawControlText(Image& view, const Rect& box, std::int32_t x, std::int32_t y, std::string_view text, Color ink) {
  const Rect clip = intersection(box, {0, 0, view.width, view.height});
  if (clip.empty()) return;
  Image patch(clip.width(), clip.height());
  for (std::int32_t j = 0; j < patch.height; ++j)
    for (std::int32_t i = 0; i < patch.width; ++i) patch.at(i, j) = view.at(clip.left + i, clip.top + j);
  Canvas canvas;
  canvas.target = &patch;
  canvas.textColor = ink;
  canvas.backgroundMode = BackgroundMode::Transparent;
  textOut(&canvas, x - clip.left, y - clip.top, text);
  for (std::int32_t j = 0; j < patch.height; ++j)
    for (std::int32_t i = 0; i < patch.width; ++i) view.at(clip.left + i, clip.top + j) = patch.at(i, j);
}

void comboReset(Window* box) {
  if (auto* c = comboOf(box)) c->reset(box);
}
std::int32_t comboAdd(Window* box, std::string_view text) {
  auto* c = comboOf(box);
  return c ? c->add(text) : -1;
}
std::int32_t comboCount(Window* box) {
  auto* c = comboOf(box);
  return c ? c->count() : 0;
}
std::int32_t comboSelect(Window* box, std::int32_t index) {
  auto* c = comboOf(box);
  return c ? c->select(box, index) : -1;
}
std::int32_t comboSelection(Window* box) {
  auto* c = comboOf(box);
  return c ? c->selection() : -1;
}
std::string comboText(Window* box, std::int32_t index) {
  auto* c = comboOf(box);
  return c ? c->text(index) : std::string();
}

void clickButton(Window* button) {
  if (!isWindow(button)) return;
  setFocus(button);
  notifyParent(button, kButtonClicked);
}

}  // namespace ondamere::platform
