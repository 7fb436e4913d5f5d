// SPDX-License-Identifier: MIT
#pragma once
// The main dialog's 46 controls, in creation order: row i of the table is controls[i] of the
// surface, and rows 0 to 30 edit parameter i of the parameter set (checked below against the
// parameter table). Positions are client pixels; an extent is (x, y, width, height).
#include <array>
#include <cstdint>
#include <string_view>

#include "presets/parameter_set.h"
#include "ui/commands.h"

namespace ondamere {

enum class RowClass : std::uint8_t { Slider, StripSelector, ColourSelector, DiagramBox, BitmapButton, LinkLabel, Preview };
// What set-up does right after creating the control.
enum class RowSwitch : std::uint8_t { None, Off, InputOn };

struct ControlRow {
  RowClass kind = RowClass::Slider;
  std::string_view status;
  std::int16_t x = 0, y = 0, width = 0, height = 0;  // buttons: the image decides the size when it is 0
  std::uint32_t image = 0;
  std::int32_t flags = 0;
  std::int16_t valueDx = 0, valueDy = 0;  // sliders: where the number is drawn
  std::string_view label;
  std::int16_t labelDx = 0, labelDy = 0;
  std::int32_t maximumArgument = 0;  // strip selectors
  std::int32_t command = 0;
  RowSwitch onCreate = RowSwitch::None;
};

namespace rows {
constexpr std::uint32_t kKnob = 121;
constexpr std::uint32_t kShapeIcons = 0x801A8068;  // no bitmap: a blank 104 x 26 image for the shape icons

constexpr ControlRow slider(std::string_view status, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                            std::int32_t flags, std::int16_t vdx, std::int16_t vdy, std::string_view label,
                            std::int16_t ldx, std::int16_t ldy, std::int32_t command,
                            RowSwitch onCreate = RowSwitch::None) {
  return {RowClass::Slider, status, x, y, w, h, kKnob, flags, vdx, vdy, label, ldx, ldy, 0, command, onCreate};
}
constexpr ControlRow strip(std::string_view status, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                           std::uint32_t image, std::int32_t flags, std::string_view label, std::int16_t ldx,
                           std::int16_t ldy, std::int32_t maximumArgument, std::int32_t command,
                           RowSwitch onCreate = RowSwitch::None) {
  return {RowClass::StripSelector, status, x, y, w, h, image, flags, 0, 0, label, ldx, ldy, maximumArgument, command,
          onCreate};
}
constexpr ControlRow colour(std::string_view status, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                            std::int32_t command) {
  return {RowClass::ColourSelector, status, x, y, w, h, 0, 0, 0, 0, {}, 0, 0, 0, command, RowSwitch::None};
}
constexpr ControlRow frame(std::string_view status, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                           RowSwitch onCreate = RowSwitch::None) {
  return {RowClass::DiagramBox, status, x, y, w, h, 0, 0, 0, 0, {}, 0, 0, 0, 0, onCreate};
}
constexpr ControlRow button(std::string_view status, std::int16_t x, std::int16_t y, std::uint32_t image,
                            std::int32_t command, RowSwitch onCreate = RowSwitch::None) {
  return {RowClass::BitmapButton, status, x, y, 0, 0, image, 0, 0, 0, {}, 0, 0, 0, command, onCreate};
}
constexpr ControlRow area(std::string_view status, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
  return {RowClass::BitmapButton, status, x, y, w, h, 0, 0, 0, 0, {}, 0, 0, 0, 0, RowSwitch::None};
}
constexpr ControlRow link(std::string_view status, std::int16_t x, std::int16_t y, std::int32_t command) {
  return {RowClass::LinkLabel, status, x, y, 0, 0, 0, 0, 0, 0, {}, 0, 0, 0, command, RowSwitch::None};
}
// The preview's area, from (left, top) to (right, bottom); its meter is (24, 528, 30, 15).
constexpr ControlRow preview(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                             std::int32_t command) {
  return {RowClass::Preview, "", left, top, std::int16_t(right - left), std::int16_t(bottom - top), 0, 0, 0, 0, {},
          0, 0, 0, command, RowSwitch::None};
}
constexpr RowSwitch off = RowSwitch::Off;
constexpr RowSwitch inputOn = RowSwitch::InputOn;
}  // namespace rows

inline constexpr int kMainControlCount = 46;
inline constexpr int kPreviewRow = 45;

// clang-format off
inline constexpr std::array<ControlRow, kMainControlCount> kMainControls{{
    rows::slider("Wave-I Placement vertical", 11, 48, 0, 198, 5, -9, 18, "", 0, 0, command::render),
    rows::slider("Wave-I Placement horizontal", 66, 10, 198, 0, 5, -24, 6, "", 0, 0, command::render),
    rows::slider("Wave-II Placement vertical", 538, 335, 0, 198, 5, 9, -191, "", 5, 18, command::render),
    rows::slider("Wave-II Placement horizontal", 328, 534, 198, 0, 5, -24, 6, "", 5, 18, command::render),
    rows::slider("Wave-I Intensity", 540, 132, 100, 0, 4, 0, 17, "Intensity", 88, 18, command::renderToo),
    rows::slider("Wave-II Intensity", 667, 132, 100, 0, 4, 86, 17, "", 5, 18, command::render),
    rows::slider("Wave-I Frequency", 540, 154, 100, 0, 5, 0, 17, "Frequency", 87, 18, command::render),
    rows::slider("Wave-II Frequency", 667, 154, 100, 0, 5, 86, 17, "", 5, 18, command::render),
    rows::slider("Wave-I Decay", 540, 176, 100, 0, 5, 0, 17, "Decay", 87, 18, command::render),
    rows::slider("Wave-II Decay", 667, 176, 100, 0, 5, 86, 17, "", 5, 18, command::render),
    rows::slider("Wave-I Sweep", 540, 198, 100, 0, 5, 0, 17, "Sweep", 87, 18, command::render),
    rows::slider("Wave-II Sweep", 667, 198, 100, 0, 5, 86, 17, "", 5, 18, command::render),
    rows::strip("Waveshape selector", 582, 82, 26, 26, rows::kShapeIcons, 2, "", 6, 16, 3, command::shape1),
    rows::strip("Waveshape selector", 682, 82, 26, 26, rows::kShapeIcons, 2, "", 6, 16, 3, command::shape2),
    rows::slider("Lighting Control", 706, 351, 50, 50, 5, 7, 14, "", 70, -18, command::render),
    rows::slider("Brightness Correction", 580, 330, 100, 0, 134, 108, 7, "Brightness", 25, 18, command::render),
    rows::colour("Background Color selector", 569, 12, 10, 10, command::colour),
    rows::slider("View Angle", 538, 12, 0, 100, 5, -26, 8, "", 5, 18, command::render),
    rows::slider("Refraction", 580, 376, 100, 0, 5, -28, 7, "Refraction", 25, 18, command::render),
    rows::slider("Differential Shadowing", 806, 351, 50, 50, 5, 86, 17, "", 70, -18, command::render, rows::off),
    rows::slider("Rotates Wave-I", 540, 220, 100, 0, 5, 0, 17, "Rotate", 87, 18, command::render),
    rows::slider("Rotates Wave-II", 667, 220, 100, 0, 5, 86, 17, "", 5, 18, command::render),
    rows::slider("Wave-I Expander", 540, 242, 100, 0, 5, 0, 17, "Expand", 87, 18, command::render),
    rows::slider("Wave-II Expander", 667, 242, 100, 0, 5, 86, 17, "", 5, 18, command::render),
    rows::slider("Contrast ( shadowing )", 580, 353, 100, 0, 5, -28, 7, "Contrast", 25, 18, command::render),
    rows::strip("Spirality Multiplier", 618, 80, 0, 0, 216, 0, "", 18, 0, -9, command::render, rows::off),
    rows::strip("Spirality Multiplier", 718, 80, 0, 0, 216, 0, "", 18, 0, -9, command::render, rows::off),
    rows::strip("Wave Visibility", 587, 62, 0, 0, 217, 8, "", 18, 0, -3, command::render),
    rows::strip("Wave Visibility", 687, 62, 0, 0, 217, 8, "", 18, 0, -3, command::render),
    rows::strip("Transparency Mask", 567, 32, 50, 15, 128, 0, "Mask", 18, 0, -3, command::render),
    rows::strip("Show Edges mode", 587, 386, 50, 15, 128, 0, "Show Edges", 18, 0, -3, command::render),
    rows::frame("Waveform Diagram", 538, 254, 109, 53, rows::inputOn),
    rows::frame("Waveform Diagram", 659, 254, 109, 53, rows::inputOn),
    rows::button("Wave Variations", 613, 436, 212, command::randomWaves),
    rows::button("Light/Shadow Variations", 676, 436, 212, command::randomLight),
    rows::area("Performance Meter ( drawing time in milliseconds )", 24, 528, 30, 15),
    rows::frame("", 680, 80, 29, 29),
    rows::frame("", 580, 80, 29, 29),
    rows::button("Random Settings Generator", 641, 432, 211, command::randomAll),
    rows::button("Help/Tutorial", 749, 3, 215, command::help, rows::off),
    rows::button("Cancel the filter", 661, 500, 235, command::cancel),
    rows::button("Apply the filter", 608, 500, 202, command::ok),
    rows::button("Undo Last Operation", 628, 412, 200, command::undo),
    rows::button("Redo Last Operation", 656, 412, 201, command::redo),
    rows::link("Visit Veltmoor Plugins Home Page", 606, 5, command::link),
    rows::preview(26, 22, 526, 522, command::renderToo),
}};
// clang-format on


namespace rows {
// Whether the row's class, shape and range are the control its parameter's table entry names.
constexpr bool fits(const ControlRow& row, const ParamInfo& p) {
  const bool pad = row.width >= 10 && row.height >= 10;
  const bool slider = row.kind == RowClass::Slider && ((row.flags & 0x01) != 0) == p.centred;
  const bool strip = row.kind == RowClass::StripSelector &&
                     (row.maximumArgument < 0 ? -row.maximumArgument : row.maximumArgument) == p.largest;
  switch (p.control) {
    case ControlKind::VerticalSlider: return slider && row.width == 0 && row.height == p.largest;
    case ControlKind::HorizontalSlider:
      return slider && row.height == 0 && row.width == p.largest && !(row.flags & 0x80);
    case ControlKind::Pad: return slider && pad && row.width == p.largest && row.height == p.largest;
    case ControlKind::TwoKnobSlider: return slider && row.height == 0 && row.width == p.largest && (row.flags & 0x80);
    case ControlKind::ColourSelector: return row.kind == RowClass::ColourSelector;
    case ControlKind::ShapeSelector: return strip && row.image == kShapeIcons;
    case ControlKind::Toggle: return strip && row.image != kShapeIcons;
  }
  return false;
}
constexpr bool parameterRowsMatch() {
  for (int i = 0; i < kParamCount; ++i) {
    const ControlRow& row = kMainControls[std::size_t(i)];
    const ParamInfo& p = kParams[std::size_t(i)];
    if (row.status != p.status || !fits(row, p) || (row.onCreate == RowSwitch::Off) == p.shown) return false;
  }
  for (int i = kParamCount; i < kMainControlCount; ++i) {
    const RowClass k = kMainControls[std::size_t(i)].kind;
    if (k == RowClass::Slider || k == RowClass::StripSelector || k == RowClass::ColourSelector) return false;
  }
  return kMainControls[kPreviewRow].kind == RowClass::Preview;
}
}  // namespace rows
static_assert(rows::parameterRowsMatch(),
              "rows 0 to 30 must be the parameters' controls in parameter order, with their status texts and ranges");

}  // namespace ondamere
