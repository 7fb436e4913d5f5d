// SPDX-License-Identifier: MIT
// The portable backend's own colour chooser: a modal popup inside the owner's window, on the
// dialogs' paper, with a hue and saturation field, a value strip, the new colour beside the old,
// red, green and blue numbers, a hex entry and the dialogs' round OK and Cancel buttons.
// Mouse: press or drag in the field or strip; the buttons act on release. Keys: Enter is OK,
// Escape cancels, Tab moves between the entries, Ctrl+A selects an entry's text.
// Implements: showSystemColourChooser.
#include <algorithm>
#include <string>

#include "platform/colour_chooser_backend.h"
#include "platform/dialog_template.h"
#include "platform/graphics.h"
#include "platform/portable/colour_model.h"
#include "platform/portable/system_control_factory.h"
#include "platform/portable/window_types.h"
#include "platform/system_controls.h"

namespace ondamere::platform {
namespace {

constexpr std::uint32_t kLimitText = 0x00C5;  // EM_LIMITTEXT
constexpr Size kClient{320, 182};
constexpr Rect kField{10, 10, 190, 170};  // hue across, saturation from full at the top
constexpr Rect kStrip{200, 10, 216, 170};  // value from full at the top
constexpr Rect kNewSwatch{228, 10, 264, 36}, kOldSwatch{272, 10, 308, 36};
constexpr std::uint16_t kRedId = 10, kGreenId = 11, kBlueId = 12, kHexId = 13;
constexpr std::uint16_t kEntries[] = {kRedId, kGreenId, kBlueId, kHexId};
constexpr Rect kOk{228, 138, 265, 175}, kCancel{270, 138, 308, 175};
constexpr std::uint16_t kOkImage = 202, kCancelImage = 235, kPaperImage = 117;
constexpr Color kPaper = rgb(227, 217, 203);
constexpr Color kInk = rgb(0, 0, 0);
constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kShade = rgb(120, 124, 128);

enum class Part { None, Field, Strip, Ok, Cancel };

struct Chooser {
  Rgb8 old{}, current{};
  Hsv hsv;
  Part held = Part::None;
  bool pressedInside = false;
  bool chosen = false;
};
Chooser* open = nullptr;  // one chooser at a time, as the popups

Color colourOf(const Rgb8& c) { return rgb(c[0], c[1], c[2]); }

Part partAt(Point p) {
  if (kField.contains(p)) return Part::Field;
  if (kStrip.contains(p)) return Part::Strip;
  if (kOk.contains(p)) return Part::Ok;
  if (kCancel.contains(p)) return Part::Cancel;
  return Part::None;
}

// A sunken well around `r`, as the dialogs frame their swatches.
void well(Image& view, const Rect& r) {
  strokeRect(view, {r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, kWhite);
  fillRect(view, {r.left - 2, r.top - 2, r.right + 1, r.top - 1}, kShade);
  fillRect(view, {r.left - 2, r.top - 2, r.left - 1, r.bottom + 1}, kShade);
  strokeRect(view, {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, kInk);
}

// A skin image with white as transparent; one pixel down and right while pressed.
void drawSkin(Image& view, std::uint16_t id, const Rect& at, bool pressed) {
  Image* image = loadBitmap(nullptr, id);
  if (!image) return;
  const std::int32_t d = pressed ? 1 : 0;
  for (std::int32_t y = 0; y < image->height; ++y)
    for (std::int32_t x = 0; x < image->width; ++x)
      if (image->at(x, y) != kWhite && view.contains(at.left + x + d, at.top + y + d))
        view.at(at.left + x + d, at.top + y + d) = image->at(x, y);
  deleteImage(image);
}

void paintPaper(Image& view) {
  Image* tile = loadBitmap(nullptr, kPaperImage);
  for (std::int32_t y = 0; y < view.height; ++y)
    for (std::int32_t x = 0; x < view.width; ++x)
      view.at(x, y) = tile && tile->width > 0 ? tile->at(x % tile->width, y % tile->height) : kPaper;
  if (tile) deleteImage(tile);
}

Hsv fieldPoint(Point p) {
  const std::int32_t x = std::clamp(p.x - kField.left, 0, kField.width() - 1);
  const std::int32_t y = std::clamp(p.y - kField.top, 0, kField.height() - 1);
  return {x * 360 / kField.width(), 255 - y * 255 / (kField.height() - 1), 0};
}

void paintChooser(const Chooser& c, Image& view) {
  if (view.width < kClient.width || view.height < kClient.height) return;  // not yet sized
  paintPaper(view);
  for (std::int32_t y = kField.top; y < kField.bottom; ++y)
    for (std::int32_t x = kField.left; x < kField.right; ++x) {
      Hsv at = fieldPoint({x, y});
      at.value = 255;
      view.at(x, y) = colourOf(rgbOf(at));
    }
  for (std::int32_t y = kStrip.top; y < kStrip.bottom; ++y) {
    const Hsv at{c.hsv.hue, c.hsv.saturation, 255 - (y - kStrip.top) * 255 / (kStrip.height() - 1)};
    fillRect(view, {kStrip.left, y, kStrip.right, y + 1}, colourOf(rgbOf(at)));
  }
  well(view, kField);
  well(view, kStrip);
  // The markers: a ring on the field, arrows beside the strip.
  const std::int32_t mx = kField.left + c.hsv.hue * kField.width() / 360;
  const std::int32_t my = kField.top + (255 - c.hsv.saturation) * (kField.height() - 1) / 255;
  const Rect field = kField;
  for (const auto& [r, ink] : {std::pair{4, kInk}, std::pair{3, kWhite}})
    for (std::int32_t i = -r; i <= r; ++i)
      for (Point p : {Point{mx + i, my - r}, Point{mx + i, my + r}, Point{mx - r, my + i}, Point{mx + r, my + i}})
        if (field.contains(p)) view.at(p.x, p.y) = ink;
  const std::int32_t vy = kStrip.top + (255 - c.hsv.value) * (kStrip.height() - 1) / 255;
  for (std::int32_t i = 0; i < 4; ++i) {
    fillRect(view, {kStrip.left - 6 + i, vy - 3 + i, kStrip.left - 5 + i, vy + 4 - i}, kInk);
    fillRect(view, {kStrip.right + 5 - i, vy - 3 + i, kStrip.right + 6 - i, vy + 4 - i}, kInk);
  }
  fillRect(view, kNewSwatch, colourOf(c.current));
  fillRect(view, kOldSwatch, colourOf(c.old));
  well(view, kNewSwatch);
  well(view, kOldSwatch);
  drawControlText(view, {0, 0, view.width, view.height}, kNewSwatch.left + 7, kNewSwatch.bottom + 3, "new", kInk);
  drawControlText(view, {0, 0, view.width, view.height}, kOldSwatch.left + 9, kOldSwatch.bottom + 3, "old", kInk);
  const char* labels[] = {"R", "G", "B", "#"};
  for (std::int32_t i = 0; i < 4; ++i)
    drawControlText(view, {0, 0, view.width, view.height}, kNewSwatch.left, 59 + 19 * i, labels[i], kInk);
  drawSkin(view, kOkImage, kOk, c.held == Part::Ok && c.pressedInside);
  drawSkin(view, kCancelImage, kCancel, c.held == Part::Cancel && c.pressedInside);
}

// Shows `colour` in every entry but `except` (the one being typed into).
void showEntries(Window* dialog, const Rgb8& colour, std::uint16_t except) {
  for (std::size_t i = 0; i < 3; ++i)
    if (kEntries[i] != except) setWindowText(dialogItem(dialog, kEntries[i]), std::to_string(colour[i]));
  if (except != kHexId) setWindowText(dialogItem(dialog, kHexId), hexOf(colour));
}

void choose(Window* dialog, Chooser& c, const Rgb8& colour, std::uint16_t typedInto = 0) {
  c.current = colour;
  c.hsv = hsvOf(colour, c.hsv.hue);
  showEntries(dialog, colour, typedInto);
  invalidate(dialog, nullptr);
}

void chooseHsv(Window* dialog, Chooser& c, const Hsv& hsv) {
  c.hsv = hsv;
  c.current = rgbOf(hsv);
  showEntries(dialog, c.current, 0);
  invalidate(dialog, nullptr);
}

void follow(Window* dialog, Chooser& c, Point p) {
  if (c.held == Part::Field) {
    const Hsv at = fieldPoint(p);
    chooseHsv(dialog, c, {at.hue, at.saturation, c.hsv.value});
  } else if (c.held == Part::Strip) {
    const std::int32_t y = std::clamp(p.y - kStrip.top, 0, kStrip.height() - 1);
    chooseHsv(dialog, c, {c.hsv.hue, c.hsv.saturation, 255 - y * 255 / (kStrip.height() - 1)});
  } else if (c.held == Part::Ok || c.held == Part::Cancel) {
    const bool inside = partAt(p) == c.held;
    if (inside != c.pressedInside) invalidate(dialog, nullptr);
    c.pressedInside = inside;
  }
}

void typed(Window* dialog, Chooser& c, std::uint16_t id) {
  const std::string text = windowText(dialogItem(dialog, id));
  if (id == kHexId) {
    if (const auto colour = parseHex(text)) choose(dialog, c, *colour, id);
    return;
  }
  const auto value = parseComponent(text);
  if (!value) return;
  Rgb8 colour = c.current;
  colour[id - kRedId] = *value;
  choose(dialog, c, colour, id);
}

void nextEntry(Window* dialog, bool backwards) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < 4; ++i)
    if (focusWindow() == dialogItem(dialog, kEntries[i])) at = backwards ? i + 3 : i + 1;
  setFocus(dialogItem(dialog, kEntries[at % 4]));
}

void finish(Window* dialog, Chooser& c, bool chosen) {
  c.chosen = chosen;
  setMouseCapture(nullptr);
  endDialog(dialog, chosen ? 1 : 0);
}

std::intptr_t chooserProc(Window* dialog, std::uint32_t message, WParam wParam, LParam lParam) {
  if (!open) return 0;
  Chooser& c = *open;
  const Point p{std::int16_t(lowWord(std::uintptr_t(lParam))), std::int16_t(highWord(std::uintptr_t(lParam)))};
  switch (message) {
    case msg::initDialog: {
      // Centred over the owner (on the screen without one), as the preset-name dialog.
      const Rect owner = windowRect(parentWindow(dialog));
      const Rect around = owner.empty() ? Rect{0, 0, screenSize().width, screenSize().height} : owner;
      const Size outer{kClient.width + 2, kClient.height + 2};
      setWindowPos(dialog, around.left + (around.width() - outer.width) / 2,
                   around.top + (around.height() - outer.height) / 2, outer.width, outer.height, position::noZOrder);
      for (std::int32_t i = 0; i < 4; ++i) {
        Window* entry = dialogItem(dialog, kEntries[i]);
        sendMessage(entry, kLimitText, i < 3 ? 3 : 7, 0);
        setWindowPos(entry, kNewSwatch.left + 16, 56 + 19 * i, i < 3 ? 38 : 64, 19, position::noZOrder);
      }
      choose(dialog, c, c.current);
      setFocus(dialogItem(dialog, kHexId));  // selected: typing a colour replaces it
      return 0;
    }
    case msg::paint: {
      PaintRecord record;
      Canvas* canvas = beginPaint(dialog, record);
      if (canvas && canvas->target) paintChooser(c, *canvas->target);
      endPaint(dialog, record);
      return 1;
    }
    case msg::leftButtonDown:
    case msg::leftButtonDoubleClick:
      c.held = partAt(p);
      c.pressedInside = true;
      if (c.held != Part::None) setMouseCapture(dialog);
      follow(dialog, c, p);
      if (c.held == Part::Ok || c.held == Part::Cancel) invalidate(dialog, nullptr);
      return 1;
    case msg::mouseMove:
      if (c.held != Part::None) follow(dialog, c, p);
      return 1;
    case msg::leftButtonUp: {
      const Part was = c.held;
      follow(dialog, c, p);
      c.held = Part::None;
      setMouseCapture(nullptr);
      if ((was == Part::Ok || was == Part::Cancel) && c.pressedInside) finish(dialog, c, was == Part::Ok);
      else invalidate(dialog, nullptr);
      return 1;
    }
    case msg::keyDown:
      if (wParam == key::tab) nextEntry(dialog, keyHeld(key::shift));
      return 1;
    case msg::command:
      if (lowWord(wParam) == kIdOk || lowWord(wParam) == kIdCancel) finish(dialog, c, lowWord(wParam) == kIdOk);
      else if (highWord(wParam) == kEditChanged) typed(dialog, c, lowWord(wParam));
      return 1;
    default:
      return 0;
  }
}

DialogTemplate chooserTemplate() {
  DialogTemplate t;
  t.style = style::popup | style::border | style::modalFrame;
  for (std::uint16_t id : kEntries) {
    DialogItem entry;
    entry.className = "EDIT";
    entry.id = id;
    entry.style = style::child | style::visible | style::tabStop;
    t.items.push_back(entry);
  }
  return t;
}

}  // namespace

bool systemColourChooserStandsAlone() { return false; }  // it lives in a window of this process

std::optional<ColourComponents> showSystemColourChooser(const ColourChooserRequest& request) {
  if (open) return std::nullopt;  // one at a time
  Chooser chooser;
  chooser.old = chooser.current = request.initial;
  chooser.hsv = hsvOf(request.initial);
  open = &chooser;
  dialogBoxIndirect(nullptr, chooserTemplate(), request.owner, chooserProc, 0);
  open = nullptr;
  if (!chooser.chosen) return std::nullopt;
  return chooser.current;
}

}  // namespace ondamere::platform
