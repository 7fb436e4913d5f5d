// SPDX-License-Identifier: MIT
#pragma once
// The parameters of one ripple setting, declared once: index, name, storage width, control,
// the largest value the dialog shows, whether it counts from its middle, what it does, its place
// in the record's stream, and (from the control) the sub-fields a value packs. The record codec,
// the dialog's rows and sliders, the command's --set and help, and the animation's interpolation
// all read this table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ondamere {

enum ParamIndex : int {
  wave1PlacementV, wave1PlacementH, wave2PlacementV, wave2PlacementH,
  wave1Intensity, wave2Intensity, wave1Frequency, wave2Frequency,
  wave1Decay, wave2Decay, wave1Sweep, wave2Sweep,
  wave1Shape, wave2Shape, lighting, brightness, backgroundColor,
  viewAngle, refraction, differentialShadowing,
  wave1Rotate, wave2Rotate, wave1Expand, wave2Expand, shadowContrast,
  wave1Spirality, wave2Spirality, wave1Visibility, wave2Visibility,
  transparencyMask, showEdges,
  kParamEnd  // not a parameter: the count
};

inline constexpr int kParamCount = kParamEnd;
// The engine's working copy has 100 slots; 0 to 30 are used.
inline constexpr int kParamSlots = 100;
using ParameterSet = std::array<std::int32_t, kParamSlots>;

enum class ControlKind { VerticalSlider, HorizontalSlider, Pad, TwoKnobSlider, ColourSelector, ShapeSelector, Toggle };

struct ParamInfo {
  ParamIndex index;
  std::string_view name;
  int bits;
  ControlKind control;
  std::string_view status;  // the control's status text
  bool shown;               // shown in the dialog
  std::int32_t largest;     // the dialog's largest value: of each axis or knob of a pad or two knobs
  bool centred;             // shown around the middle of its range, where it also starts
  std::string_view description;  // one line for the command's help and manual
};

inline constexpr std::array<ParamInfo, kParamCount> kParams{{
    {wave1PlacementV, "wave1PlacementV", 9, ControlKind::VerticalSlider, "Wave-I Placement vertical", true, 198, true,
     "Wave-I's centre, from the top of the picture"},
    {wave1PlacementH, "wave1PlacementH", 9, ControlKind::HorizontalSlider, "Wave-I Placement horizontal", true, 198, true,
     "Wave-I's centre, from the left of the picture"},
    {wave2PlacementV, "wave2PlacementV", 9, ControlKind::VerticalSlider, "Wave-II Placement vertical", true, 198, true,
     "Wave-II's centre, from the top of the picture"},
    {wave2PlacementH, "wave2PlacementH", 9, ControlKind::HorizontalSlider, "Wave-II Placement horizontal", true, 198, true,
     "Wave-II's centre, from the left of the picture"},
    {wave1Intensity, "wave1Intensity", 7, ControlKind::HorizontalSlider, "Wave-I Intensity", true, 100, false,
     "Wave-I's amplitude"},
    {wave2Intensity, "wave2Intensity", 7, ControlKind::HorizontalSlider, "Wave-II Intensity", true, 100, false,
     "Wave-II's amplitude"},
    {wave1Frequency, "wave1Frequency", 7, ControlKind::HorizontalSlider, "Wave-I Frequency", true, 100, true,
     "Wave-I's frequency: how close its rings lie"},
    {wave2Frequency, "wave2Frequency", 7, ControlKind::HorizontalSlider, "Wave-II Frequency", true, 100, true,
     "Wave-II's frequency: how close its rings lie"},
    {wave1Decay, "wave1Decay", 7, ControlKind::HorizontalSlider, "Wave-I Decay", true, 100, true,
     "how fast Wave-I fades on either side of its strongest ring"},
    {wave2Decay, "wave2Decay", 7, ControlKind::HorizontalSlider, "Wave-II Decay", true, 100, true,
     "how fast Wave-II fades on either side of its strongest ring"},
    {wave1Sweep, "wave1Sweep", 7, ControlKind::HorizontalSlider, "Wave-I Sweep", true, 100, true,
     "Wave-I's phase sweep: its rings travel outward as it grows"},
    {wave2Sweep, "wave2Sweep", 7, ControlKind::HorizontalSlider, "Wave-II Sweep", true, 100, true,
     "Wave-II's phase sweep: its rings travel outward as it grows"},
    {wave1Shape, "wave1Shape", 6, ControlKind::ShapeSelector, "Waveshape selector", true, 3, false,
     "Wave-I's shape: circular, three-, four- or five-lobed"},
    {wave2Shape, "wave2Shape", 6, ControlKind::ShapeSelector, "Waveshape selector", true, 3, false,
     "Wave-II's shape: circular, three-, four- or five-lobed"},
    {lighting, "lighting", 14, ControlKind::Pad, "Lighting Control", true, 50, true,
     "the light's direction and strength, a point on the pad"},
    {brightness, "brightness", 16, ControlKind::TwoKnobSlider, "Brightness Correction", true, 100, false,
     "the brightness correction's curve and level, two knobs"},
    {backgroundColor, "backgroundColor", 26, ControlKind::ColourSelector, "Background Color selector", true, 255, false,
     "the colour outside the picture: foreground, background, picked or transparent"},
    {viewAngle, "viewAngle", 7, ControlKind::VerticalSlider, "View Angle", true, 100, true,
     "the perspective tilt of the water's surface"},
    {refraction, "refraction", 7, ControlKind::HorizontalSlider, "Refraction", true, 100, true,
     "how far the water displaces the picture beneath it"},
    {differentialShadowing, "differentialShadowing", 14, ControlKind::Pad, "Differential Shadowing", false, 50, true,
     "never shown; kept for converting records of older revisions"},
    {wave1Rotate, "wave1Rotate", 7, ControlKind::HorizontalSlider, "Rotates Wave-I", true, 100, true,
     "turns Wave-I about its centre"},
    {wave2Rotate, "wave2Rotate", 7, ControlKind::HorizontalSlider, "Rotates Wave-II", true, 100, true,
     "turns Wave-II about its centre"},
    {wave1Expand, "wave1Expand", 7, ControlKind::HorizontalSlider, "Wave-I Expander", true, 100, true,
     "Wave-I's frequency expander around its strongest ring"},
    {wave2Expand, "wave2Expand", 7, ControlKind::HorizontalSlider, "Wave-II Expander", true, 100, true,
     "Wave-II's frequency expander around its strongest ring"},
    {shadowContrast, "shadowContrast", 7, ControlKind::HorizontalSlider, "Contrast ( shadowing )", true, 100, true,
     "the contrast of the light's shading"},
    {wave1Spirality, "wave1Spirality", 4, ControlKind::Toggle, "Spirality Multiplier", false, 9, false,
     "never shown; stored and randomised, no effect on the picture"},
    {wave2Spirality, "wave2Spirality", 4, ControlKind::Toggle, "Spirality Multiplier", false, 9, false,
     "never shown; stored and randomised, no effect on the picture"},
    {wave1Visibility, "wave1Visibility", 4, ControlKind::Toggle, "Wave Visibility", true, 3, false,
     "Wave-I on or off (the eye)"},
    {wave2Visibility, "wave2Visibility", 4, ControlKind::Toggle, "Wave Visibility", true, 3, false,
     "Wave-II on or off (the eye)"},
    {transparencyMask, "transparencyMask", 2, ControlKind::Toggle, "Transparency Mask", true, 3, false,
     "on: the result's alpha follows the waves"},
    {showEdges, "showEdges", 2, ControlKind::Toggle, "Show Edges mode", true, 3, false,
     "on: samples beyond the border show the outside colour"},
}};

constexpr bool paramTableInIndexOrder() {
  for (int i = 0; i < kParamCount; ++i)
    if (kParams[static_cast<std::size_t>(i)].index != i) return false;
  return true;
}
static_assert(paramTableInIndexOrder(), "kParams must list the parameters in index order");

// The record's stream order: the placements, the Wave-I group, the Wave-II group, then the rest.
inline constexpr std::array<ParamIndex, kParamCount> kStreamOrder{{
    wave1PlacementV, wave1PlacementH, wave2PlacementV, wave2PlacementH,
    wave1Intensity, wave1Frequency, wave1Decay, wave1Sweep, wave1Shape,
    wave2Intensity, wave2Frequency, wave2Decay, wave2Sweep, wave2Shape,
    lighting, brightness, backgroundColor, viewAngle, refraction, differentialShadowing,
    wave1Rotate, wave2Rotate, wave1Expand, wave2Expand, shadowContrast,
    wave1Spirality, wave2Spirality, wave1Visibility, wave2Visibility, transparencyMask, showEdges,
}};

constexpr bool eachParameterStoredOnce() {
  for (int i = 0; i < kParamCount; ++i) {
    int seen = 0;
    for (ParamIndex p : kStreamOrder) seen += p == i;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(eachParameterStoredOnce(), "kStreamOrder must name every parameter exactly once");

// How many bits the stream of a record holds.
constexpr int streamBitCount() {
  int bits = 0;
  for (const ParamInfo& p : kParams) bits += p.bits;
  return bits;
}
inline constexpr int kStreamBits = streamBitCount();

// Largest value a parameter's storage width holds.
constexpr std::int32_t maxStoredValue(int index) {
  return static_cast<std::int32_t>((1u << kParams[static_cast<std::size_t>(index)].bits) - 1u);
}

// A part of a value with a meaning of its own: an axis of a pad, a knob, a colour component.
struct SubField {
  std::string_view name;
  int shift;
  int bits;              // how many bits it packs (a knob's 9, though a 16-bit store keeps 7 of the second)
  std::int32_t largest;  // the dialog's largest value
  bool discrete;         // a choice: animations step it, never blend it
};

struct SubFields {
  std::array<SubField, 4> fields;
  int count;
  constexpr const SubField* begin() const { return fields.data(); }
  constexpr const SubField* end() const { return fields.data() + count; }
  constexpr const SubField& operator[](int i) const { return fields[static_cast<std::size_t>(i)]; }
};

// The sub-fields of a parameter's value; a plain value is one, the whole of it.
constexpr SubFields subFields(const ParamInfo& p) {
  switch (p.control) {
    case ControlKind::Pad: return {{{{"x", 0, 7, p.largest, false}, {"y", 7, 7, p.largest, false}}}, 2};
    case ControlKind::TwoKnobSlider:
      return {{{{"first knob", 0, 9, p.largest, false}, {"second knob", 9, 9, p.largest, false}}}, 2};
    case ControlKind::ColourSelector:
      return {{{{"red", 0, 8, 255, false}, {"green", 8, 8, 255, false}, {"blue", 16, 8, 255, false}, {"mode", 24, 2, 3, true}}},
              4};
    case ControlKind::ShapeSelector:
    case ControlKind::Toggle: return {{{{p.name, 0, p.bits, p.largest, true}}}, 1};
    default: return {{{{p.name, 0, p.bits, p.largest, false}}}, 1};
  }
}
constexpr SubFields subFields(int index) { return subFields(kParams[static_cast<std::size_t>(index)]); }

// How every pad and every two-knob slider packs its value.
inline constexpr SubFields kPadFields = subFields(kParams[lighting]);
inline constexpr SubFields kTwoKnobFields = subFields(kParams[brightness]);
inline constexpr SubField kColourMode = subFields(kParams[backgroundColor])[3];
// The colour modes by number, as the colour selector names them.
inline constexpr std::array<const char*, 4> kColourModeNames{"Foreground", "Background", "Picker", "Transparent"};

constexpr std::uint32_t subFieldOf(std::uint32_t value, const SubField& f) {
  return (value >> f.shift) & ((1u << f.bits) - 1u);
}
constexpr std::uint32_t withSubField(std::uint32_t value, const SubField& f, std::uint32_t part) {
  const std::uint32_t mask = ((1u << f.bits) - 1u) << f.shift;
  return (value & ~mask) | ((part << f.shift) & mask);
}

// A pad's or two knobs' value from its two parts.
constexpr std::int32_t packTwo(const SubFields& fields, std::int32_t first, std::int32_t second) {
  return static_cast<std::int32_t>(withSubField(withSubField(0, fields[0], static_cast<std::uint32_t>(first)), fields[1],
                                                static_cast<std::uint32_t>(second)));
}

// The value a control starts from: the middle of each centred range, otherwise 0.
constexpr std::int32_t defaultValue(const ParamInfo& p) {
  std::uint32_t value = 0;
  if (p.centred)
    for (const SubField& f : subFields(p)) value = withSubField(value, f, static_cast<std::uint32_t>(f.largest / 2));
  return static_cast<std::int32_t>(value);
}

// Whether two names are the same in any case (ASCII).
constexpr bool sameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

// The parameter with this name in any case, or -1.
constexpr int paramIndexByName(std::string_view name) {
  for (const ParamInfo& p : kParams)
    if (sameNameNoCase(p.name, name)) return p.index;
  return -1;
}

}  // namespace ondamere
