// SPDX-License-Identifier: MIT
#include "hosting/dialog_values.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "hosting/hosting_error.h"
#include "presets/parameter_set.h"

namespace ondamere::hosting {
namespace {

// What the dialog adds to a stored part before showing it.
std::int32_t offsetOf(const ParamInfo& p, const SubField& f) { return p.centred ? -(f.largest / 2) : 0; }

std::string rangeOf(const ParamInfo& p, const SubField& f) {
  const std::int32_t offset = offsetOf(p, f);
  return std::to_string(offset) + " to " + std::to_string(f.largest + offset);
}

// The sub-field shown as part i: the two knobs' numbers read left to right, the second knob's
// (which stays behind the first) before the first's.
const SubField& shownField(const ParamInfo& p, const SubFields& fields, int i) {
  return fields[p.control == ControlKind::TwoKnobSlider ? 1 - i : i];
}

std::string joined(const std::vector<std::string_view>& parts) {
  std::string text;
  for (std::string_view part : parts) text += (text.empty() ? "" : ",") + std::string(part);
  return text;
}

// A decimal number; one too large for 64 bits reads as the largest, which no range holds.
bool wholeNumber(std::string_view text, std::int64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) value = INT64_MAX;
  return !text.empty() && error != std::errc::invalid_argument && end == text.data() + text.size();
}

bool hexColour(std::string_view text, std::uint32_t& rgb) {
  if (text.size() != 6) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int shownParts(int index) {
  const ControlKind control = kParams[std::size_t(index)].control;
  return control == ControlKind::Pad || control == ControlKind::TwoKnobSlider || control == ControlKind::ColourSelector ? 2
                                                                                                                      : 1;
}

std::string shownValue(int index, std::int32_t stored) {
  const ParamInfo& p = kParams[std::size_t(index)];
  const SubFields fields = subFields(p);
  const auto value = std::uint32_t(stored);
  if (p.control == ControlKind::ColourSelector) {
    char rgb[8];
    std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", unsigned(subFieldOf(value, fields[0])),
                  unsigned(subFieldOf(value, fields[1])), unsigned(subFieldOf(value, fields[2])));
    return std::string(kColourModeNames[subFieldOf(value, kColourMode)]) + "," + rgb;
  }
  std::string text;
  for (int i = 0; i < fields.count; ++i) {
    const SubField& f = shownField(p, fields, i);
    text += (text.empty() ? "" : ",") + std::to_string(std::int32_t(subFieldOf(value, f)) + offsetOf(p, f));
  }
  return text;
}

std::string shownForm(int index) {
  const ParamInfo& p = kParams[std::size_t(index)];
  const SubFields fields = subFields(p);
  switch (p.control) {
    case ControlKind::ColourSelector: return "MODE,RRGGBB";
    case ControlKind::Pad: return "x,y: " + rangeOf(p, fields[0]) + " each";
    case ControlKind::TwoKnobSlider: return "a,b: " + rangeOf(p, fields[0]) + " each";
    default: return rangeOf(p, fields[0]);
  }
}

std::int32_t storedValue(int index, const std::vector<std::string_view>& parts, std::string_view option) {
  const ParamInfo& p = kParams[std::size_t(index)];
  const SubFields fields = subFields(p);
  const std::string text = joined(parts);
  const std::string where = std::string(option) + " " + std::string(p.name) + ": ";
  if (p.control == ControlKind::ColourSelector) {
    std::uint32_t rgb = 0;
    int mode = -1;
    for (std::size_t m = 0; m < kColourModeNames.size(); ++m)
      if (parts.size() == 2 && sameNameNoCase(parts[0], kColourModeNames[m])) mode = int(m);
    if (mode < 0 || !hexColour(parts[1], rgb)) {
      std::string modes;
      for (const char* name : kColourModeNames) modes += (modes.empty() ? "" : ", ") + std::string(name);
      throw HostingError(HostingFailure::Setting,
                         where + "'" + text + "' is not MODE,RRGGBB (MODE one of " + modes + "; RRGGBB six hex digits)");
    }
    std::uint32_t value = withSubField(0, kColourMode, std::uint32_t(mode));
    for (int i = 0; i < 3; ++i) value = withSubField(value, fields[i], (rgb >> (16 - 8 * i)) & 0xFFu);
    return std::int32_t(value);
  }
  if (int(parts.size()) != fields.count)
    throw HostingError(HostingFailure::Setting, where + "'" + text + "' is not " + shownForm(index));
  std::uint32_t value = 0;
  for (int i = 0; i < fields.count; ++i) {
    std::int64_t shown = 0;
    if (!wholeNumber(parts[std::size_t(i)], shown))
      throw HostingError(HostingFailure::Setting, where + "'" + text + "' is not " +
                                                      (fields.count == 1 ? "a whole number" : shownForm(index)));
    const SubField& f = shownField(p, fields, i);
    const std::int64_t part = shown == INT64_MAX ? INT64_MAX : shown - offsetOf(p, f);
    if (part < 0 || part > f.largest)
      throw HostingError(HostingFailure::Setting, where + text + " is outside the dialog's range, " + shownForm(index));
    value = withSubField(value, f, std::uint32_t(part));
  }
  return std::int32_t(value);
}

}  // namespace ondamere::hosting
