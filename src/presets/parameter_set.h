#pragma once
// The 31 parameters of one ripple setting, declared once: index, name, storage width, control.
// The record codec, the dialog and the command's --set all read this table.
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
};

inline constexpr int kParamCount = 31;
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
};

inline constexpr std::array<ParamInfo, kParamCount> kParams{{
    {wave1PlacementV, "wave1PlacementV", 9, ControlKind::VerticalSlider, "Wave-I Placement vertical", true},
    {wave1PlacementH, "wave1PlacementH", 9, ControlKind::HorizontalSlider, "Wave-I Placement horizontal", true},
    {wave2PlacementV, "wave2PlacementV", 9, ControlKind::VerticalSlider, "Wave-II Placement vertical", true},
    {wave2PlacementH, "wave2PlacementH", 9, ControlKind::HorizontalSlider, "Wave-II Placement horizontal", true},
    {wave1Intensity, "wave1Intensity", 7, ControlKind::HorizontalSlider, "Wave-I Intensity", true},
    {wave2Intensity, "wave2Intensity", 7, ControlKind::HorizontalSlider, "Wave-II Intensity", true},
    {wave1Frequency, "wave1Frequency", 7, ControlKind::HorizontalSlider, "Wave-I Frequency", true},
    {wave2Frequency, "wave2Frequency", 7, ControlKind::HorizontalSlider, "Wave-II Frequency", true},
    {wave1Decay, "wave1Decay", 7, ControlKind::HorizontalSlider, "Wave-I Decay", true},
    {wave2Decay, "wave2Decay", 7, ControlKind::HorizontalSlider, "Wave-II Decay", true},
    {wave1Sweep, "wave1Sweep", 7, ControlKind::HorizontalSlider, "Wave-I Sweep", true},
    {wave2Sweep, "wave2Sweep", 7, ControlKind::HorizontalSlider, "Wave-II Sweep", true},
    {wave1Shape, "wave1Shape", 6, ControlKind::ShapeSelector, "Waveshape selector", true},
    {wave2Shape, "wave2Shape", 6, ControlKind::ShapeSelector, "Waveshape selector", true},
    {lighting, "lighting", 14, ControlKind::Pad, "Lighting Control", true},
    {brightness, "brightness", 16, ControlKind::TwoKnobSlider, "Brightness Correction", true},
    {backgroundColor, "backgroundColor", 26, ControlKind::ColourSelector, "Background Color selector", true},
    {viewAngle, "viewAngle", 7, ControlKind::VerticalSlider, "View Angle", true},
    {refraction, "refraction", 7, ControlKind::HorizontalSlider, "Refraction", true},
    {differentialShadowing, "differentialShadowing", 14, ControlKind::Pad, "Differential Shadowing", false},
    {wave1Rotate, "wave1Rotate", 7, ControlKind::HorizontalSlider, "Rotates Wave-I", true},
    {wave2Rotate, "wave2Rotate", 7, ControlKind::HorizontalSlider, "Rotates Wave-II", true},
    {wave1Expand, "wave1Expand", 7, ControlKind::HorizontalSlider, "Wave-I Expander", true},
    {wave2Expand, "wave2Expand", 7, ControlKind::HorizontalSlider, "Wave-II Expander", true},
    {shadowContrast, "shadowContrast", 7, ControlKind::HorizontalSlider, "Contrast ( shadowing )", true},
    {wave1Spirality, "wave1Spirality", 4, ControlKind::Toggle, "Spirality Multiplier", false},
    {wave2Spirality, "wave2Spirality", 4, ControlKind::Toggle, "Spirality Multiplier", false},
    {wave1Visibility, "wave1Visibility", 4, ControlKind::Toggle, "Wave Visibility", true},
    {wave2Visibility, "wave2Visibility", 4, ControlKind::Toggle, "Wave Visibility", true},
    {transparencyMask, "transparencyMask", 2, ControlKind::Toggle, "Transparency Mask", true},
    {showEdges, "showEdges", 2, ControlKind::Toggle, "Show Edges mode", true},
}};

constexpr bool paramTableInIndexOrder() {
  for (int i = 0; i < kParamCount; ++i)
    if (kParams[static_cast<std::size_t>(i)].index != i) return false;
  return true;
}
static_assert(paramTableInIndexOrder(), "kParams must list the parameters in index order");

// Largest value a parameter's storage width holds.
constexpr std::int32_t maxStoredValue(int index) {
  return static_cast<std::int32_t>((1u << kParams[static_cast<std::size_t>(index)].bits) - 1u);
}

// The parameter with this name, or -1.
constexpr int paramIndexByName(std::string_view name) {
  for (const ParamInfo& p : kParams)
    if (p.name == name) return p.index;
  return -1;
}

}  // namespace ondamere
