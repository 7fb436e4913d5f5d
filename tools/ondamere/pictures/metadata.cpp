// SPDX-License-Identifier: MIT
#include "pictures/metadata.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ondamere::cli {

Metadata keptBy(const Metadata& kept, Keep rule) {
  Metadata m;
  if (rule == Keep::Nothing) return m;
  m.icc = kept.icc;
  if (rule == Keep::Profile) return m;
  m.exif = kept.exif;
  m.xmp = kept.xmp;
  m.iptc = kept.iptc;
  m.density = kept.density;
  m.orientation = kept.orientation;
  return m;
}

Density Density::in(Unit to) const {
  if (!given() || unit == Unit::None || to == Unit::None || unit == to) return *this;
  // Units to the metre.
  auto perMetre = [](Unit u) { return u == Unit::Inch ? 1 / 0.0254 : u == Unit::Centimetre ? 100.0 : 1.0; };
  const double scale = perMetre(unit) / perMetre(to);
  auto convert = [&](std::uint32_t v) {
    return static_cast<std::uint32_t>(std::clamp(std::lround(v * scale), 1L, 65535L * 40L));
  };
  return {to, convert(x), convert(y)};
}

namespace {

std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

Density densityIn(const std::uint8_t* head, std::size_t size) {
  // JPEG: SOI, then APP0 "JFIF\0", version, units, X and Y density.
  if (size >= 18 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF && head[3] == 0xE0 &&
      std::memcmp(head + 6, "JFIF", 5) == 0) {
    const std::uint8_t unit = head[13];
    if (unit <= 2)
      return {unit == 1 ? Density::Unit::Inch : unit == 2 ? Density::Unit::Centimetre : Density::Unit::None,
              bigEndian(head + 14, 2), bigEndian(head + 16, 2)};
    return {};
  }
  // PNG: the chunks after the signature, up to the image data.
  if (size < 8 || std::memcmp(head, "\x89PNG", 4) != 0) return {};
  for (std::size_t at = 8; size - at >= 12;) {
    const std::uint32_t length = bigEndian(head + at, 4);
    const std::uint8_t* type = head + at + 4;
    if (std::memcmp(type, "IDAT", 4) == 0 || length > size - at - 12) break;
    if (std::memcmp(type, "pHYs", 4) == 0 && length == 9 && head[at + 16] <= 1)
      return {head[at + 16] == 1 ? Density::Unit::Metre : Density::Unit::None, bigEndian(head + at + 8, 4),
              bigEndian(head + at + 12, 4)};
    at += 12 + std::size_t{length};
  }
  return {};
}

}  // namespace

Density densityOf(const std::uint8_t* head, std::size_t size) {
  const Density d = densityIn(head, size);
  return d.unit == Density::Unit::None && d.x == d.y ? Density{} : d;  // square pixels say nothing
}

}  // namespace ondamere::cli
