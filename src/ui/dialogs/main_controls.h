// SPDX-License-Identifier: MIT
#pragma once
// The main dialog's 46 controls, in creation order: row i of the table is controls[i] of the
// surface, and rows 0 to 30 edit parameter i of the parameter set, taking their status texts and
// ranges from the parameter table. Positions are client pixels; an extent is (x, y, width, height).
#include <array>
#include <cstdint>
#include <string_view>

#include "presets/parameter_set.h"
#include "ui/commands.h"
#include "ui/control_flags.h"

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
  int parameter = -1;  // the parameter the control edits, or -1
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
// A parameter's control: its status text, range, centring and visibility come from the parameter
// table; the row gives only the layout and the look.
constexpr RowSwitch switchFor(const ParamInfo& p) { return p.shown ? RowSwitch::None : RowSwitch::Off; }
constexpr ControlRow parameterSlider(ParamIndex index, std::int16_t x, std::int16_t y, std::int32_t flags,
                                     std::int16_t vdx, std::int16_t vdy, std::string_view label, std::int16_t ldx,
                                     std::int16_t ldy, std::int32_t command) {
  const ParamInfo& p = kParams[index];
  const auto span = std::int16_t(p.largest);
  const bool across = p.control != ControlKind::VerticalSlider;
  const bool down = p.control == ControlKind::VerticalSlider || p.control == ControlKind::Pad;
  flags |= (p.centred ? sliderFlag::centred : 0) | (p.control == ControlKind::TwoKnobSlider ? sliderFlag::twoKnobs : 0);
  ControlRow row = slider(p.status, x, y, across ? span : 0, down ? span : 0, flags, vdx, vdy, label, ldx, ldy, command,
                          switchFor(p));
  row.parameter = index;
  return row;
}
constexpr ControlRow parameterStrip(ParamIndex index, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                                    std::uint32_t image, std::int32_t flags, std::string_view label, std::int16_t ldx,
                                    std::int16_t ldy, std::int32_t command) {
  const ParamInfo& p = kParams[index];
  // A toggle's maximum is given negated: it also has the press look.
  const std::int32_t maximum = p.control == ControlKind::Toggle ? -p.largest : p.largest;
  ControlRow row = strip(p.status, x, y, w, h, image, flags, label, ldx, ldy, maximum, command, switchFor(p));
  row.parameter = index;
  return row;
}
constexpr ControlRow parameterColour(ParamIndex index, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                                     std::int32_t command) {
  ControlRow row = colour(kParams[index].status, x, y, w, h, command);
  row.parameter = index;
  return row;
}
constexpr RowSwitch off = RowSwitch::Off;
constexpr RowSwitch inputOn = RowSwitch::InputOn;
}  // namespace rows

inline constexpr int kMainControlCount = 46;
inline constexpr int kPreviewRow = 45;

// clang-format off
inline constexpr std::array<ControlRow, kMainControlCount> kMainControls{{
    rows::parameterSlider(wave1PlacementV, 11, 48, sliderFlag::track, -9, 18, "", 0, 0, command::render),
    rows::parameterSlider(wave1PlacementH, 66, 10, sliderFlag::track, -24, 6, "", 0, 0, command::render),
    rows::parameterSlider(wave2PlacementV, 538, 335, sliderFlag::track, 9, -191, "", 5, 18, command::render),
    rows::parameterSlider(wave2PlacementH, 328, 534, sliderFlag::track, -24, 6, "", 5, 18, command::render),
    rows::parameterSlider(wave1Intensity, 540, 132, sliderFlag::track, 0, 17, "Intensity", 88, 18, command::renderToo),
    rows::parameterSlider(wave2Intensity, 667, 132, sliderFlag::track, 86, 17, "", 5, 18, command::render),
    rows::parameterSlider(wave1Frequency, 540, 154, sliderFlag::track, 0, 17, "Frequency", 87, 18, command::render),
    rows::parameterSlider(wave2Frequency, 667, 154, sliderFlag::track, 86, 17, "", 5, 18, command::render),
    rows::parameterSlider(wave1Decay, 540, 176, sliderFlag::track, 0, 17, "Decay", 87, 18, command::render),
    rows::parameterSlider(wave2Decay, 667, 176, sliderFlag::track, 86, 17, "", 5, 18, command::render),
    rows::parameterSlider(wave1Sweep, 540, 198, sliderFlag::track, 0, 17, "Sweep", 87, 18, command::render),
    rows::parameterSlider(wave2Sweep, 667, 198, sliderFlag::track, 86, 17, "", 5, 18, command::render),
    rows::parameterStrip(wave1Shape, 582, 82, 26, 26, rows::kShapeIcons, stripFlag::gridStyle, "", 6, 16, command::shape1),
    rows::parameterStrip(wave2Shape, 682, 82, 26, 26, rows::kShapeIcons, stripFlag::gridStyle, "", 6, 16, command::shape2),
    rows::parameterSlider(lighting, 706, 351, sliderFlag::track, 7, 14, "", 70, -18, command::render),
    rows::parameterSlider(brightness, 580, 330, sliderFlag::track | sliderFlag::noDoubleClickReset, 108, 7, "Brightness", 25, 18, command::render),
    rows::parameterColour(backgroundColor, 569, 12, 10, 10, command::colour),
    rows::parameterSlider(viewAngle, 538, 12, sliderFlag::track, -26, 8, "", 5, 18, command::render),
    rows::parameterSlider(refraction, 580, 376, sliderFlag::track, -28, 7, "Refraction", 25, 18, command::render),
    rows::parameterSlider(differentialShadowing, 806, 351, sliderFlag::track, 86, 17, "", 70, -18, command::render),
    rows::parameterSlider(wave1Rotate, 540, 220, sliderFlag::track, 0, 17, "Rotate", 87, 18, command::render),
    rows::parameterSlider(wave2Rotate, 667, 220, sliderFlag::track, 86, 17, "", 5, 18, command::render),
    rows::parameterSlider(wave1Expand, 540, 242, sliderFlag::track, 0, 17, "Expand", 87, 18, command::render),
    rows::parameterSlider(wave2Expand, 667, 242, sliderFlag::track, 86, 17, "", 5, 18, command::render),
    rows::parameterSlider(shadowContrast, 580, 353, sliderFlag::track, -28, 7, "Contrast", 25, 18, command::render),
    rows::parameterStrip(wave1Spirality, 618, 80, 0, 0, 216, 0, "", 18, 0, command::render),
    rows::parameterStrip(wave2Spirality, 718, 80, 0, 0, 216, 0, "", 18, 0, command::render),
    rows::parameterStrip(wave1Visibility, 587, 62, 0, 0, 217, stripFlag::transparentFrame, "", 18, 0, command::render),
    rows::parameterStrip(wave2Visibility, 687, 62, 0, 0, 217, stripFlag::transparentFrame, "", 18, 0, command::render),
    rows::parameterStrip(transparencyMask, 567, 32, 50, 15, 128, 0, "Mask", 18, 0, command::render),
    rows::parameterStrip(showEdges, 587, 386, 50, 15, 128, 0, "Show Edges", 18, 0, command::render),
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
// Rows 0 to 30 are the parameters' controls in parameter order; no other row edits a value.
constexpr bool parameterRowsMatch() {
  for (int i = 0; i < kMainControlCount; ++i) {
    const ControlRow& row = kMainControls[std::size_t(i)];
    if (row.parameter != (i < kParamCount ? i : -1)) return false;
    const bool edits = row.kind == RowClass::Slider || row.kind == RowClass::StripSelector || row.kind == RowClass::ColourSelector;
    if (i >= kParamCount && edits) return false;
  }
  return kMainControls[kPreviewRow].kind == RowClass::Preview;
}
}  // namespace rows
static_assert(rows::parameterRowsMatch(), "rows 0 to 30 must be the parameters' controls, in parameter order");

}  // namespace ondamere
