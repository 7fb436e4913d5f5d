// SPDX-License-Identifier: MIT
#pragma once
// Hue, saturation and value beside red, green and blue, for the colour chooser: hue in degrees
// 0 to 359, saturation and value 0 to 255. Exact for the grey axis and the primaries.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ondamere::platform {

struct Hsv {
  std::int32_t hue = 0, saturation = 0, value = 0;
  friend bool operator==(const Hsv&, const Hsv&) = default;
};
using Rgb8 = std::array<std::uint8_t, 3>;

inline Rgb8 rgbOf(const Hsv& c) {
  const std::int32_t h = ((c.hue % 360) + 360) % 360, s = std::clamp(c.saturation, 0, 255), v = std::clamp(c.value, 0, 255);
  const std::int32_t sector = h / 60, within = h % 60;  // 60 degrees a sector
  const auto p = std::uint8_t(v * (255 - s) / 255);
  const auto q = std::uint8_t(v * (255 * 60 - s * within) / (255 * 60));
  const auto t = std::uint8_t(v * (255 * 60 - s * (60 - within)) / (255 * 60));
  const auto w = std::uint8_t(v);
  switch (sector) {
    case 0: return {w, t, p};
    case 1: return {q, w, p};
    case 2: return {p, w, t};
    case 3: return {p, q, w};
    case 4: return {t, p, w};
    default: return {w, p, q};
  }
}

// `keepHue` is kept where the colour has none (greys), as the chooser's field keeps its place.
inline Hsv hsvOf(const Rgb8& c, std::int32_t keepHue = 0) {
  const std::int32_t r = c[0], g = c[1], b = c[2];
  const std::int32_t high = std::max({r, g, b}), low = std::min({r, g, b}), span = high - low;
  Hsv out{keepHue, high == 0 ? 0 : (span * 255 + high / 2) / high, high};
  if (span == 0) return out;
  double h = 0;  // to the nearest degree
  if (high == r) h = 60.0 * (g - b) / span;
  else if (high == g) h = 120 + 60.0 * (b - r) / span;
  else h = 240 + 60.0 * (r - g) / span;
  out.hue = (std::int32_t(std::lround(h)) + 360) % 360;
  return out;
}

// "RRGGBB" or "#RRGGBB", either case; nothing for anything else.
inline std::optional<Rgb8> parseHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  Rgb8 out{};
  for (std::size_t i = 0; i < 6; ++i) {
    const char ch = text[i];
    const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    out[i / 2] = std::uint8_t(out[i / 2] * 16 + d);
  }
  return out;
}

inline std::string hexOf(const Rgb8& c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  for (std::uint8_t v : c) {
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}

// A whole number 0 to 255 in decimal digits; nothing for anything else.
inline std::optional<std::uint8_t> parseComponent(std::string_view text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  std::int32_t v = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    v = v * 10 + (ch - '0');
  }
  if (v > 255) return std::nullopt;
  return std::uint8_t(v);
}

}  // namespace ondamere::platform
