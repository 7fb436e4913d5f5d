// SPDX-License-Identifier: MIT
#pragma once
// What a photograph carries beside its pixels, kept from IN to OUT as an image editor keeps it:
// the colour profile, EXIF, XMP and IPTC, each as the bytes a file format embeds.
#include <cstdint>
#include <string>
#include <vector>

namespace ondamere::cli {

// Pixels per unit, as JPEG's JFIF header and PNG's pHYs hold it.
struct Density {
  enum class Unit { None, Inch, Centimetre, Metre };  // None: only the pixels' aspect ratio
  Unit unit = Unit::None;
  std::uint32_t x = 0, y = 0;  // 0: not given
  bool given() const { return x > 0 && y > 0; }
  // In `to` (Inch, Metre or None), rounded; the aspect ratio alone stays so.
  Density in(Unit to) const;
};

// The density in the first bytes of a JPEG (its JFIF segment) or PNG (a pHYs chunk before the
// image data); none when they hold none.
Density densityOf(const std::uint8_t* head, std::size_t size);

struct Metadata {
  std::vector<std::uint8_t> icc;   // an ICC profile, byte for byte as IN holds it
  std::vector<std::uint8_t> exif;  // EXIF as a TIFF structure (no "Exif" header), no thumbnail
  std::string xmp;                 // an XMP packet
  std::vector<std::uint8_t> iptc;  // IPTC-IIM records
  Density density;
  int orientation = 1;             // EXIF orientation of the stored pixels, 1 to 8

  bool empty() const { return icc.empty() && exif.empty() && xmp.empty() && iptc.empty() && !density.given(); }
};

// Which of it OUT keeps: all of it, the profile only (--strip), or nothing (--strip-all).
enum class Keep { All, Profile, Nothing };

// The IPTC records as a Photoshop resource block, as JPEG's APP13 segment holds them.
std::vector<std::uint8_t> photoshopResources(const std::vector<std::uint8_t>& iptc);

// A whole TIFF file with `metadata` written into it.
std::vector<std::uint8_t> withMetadata(std::vector<std::uint8_t> file, const Metadata& metadata);

// `kept` as OUT keeps it under `rule`.
Metadata keptBy(const Metadata& kept, Keep rule);

// The metadata of a whole picture file in any format the library reads; none when it has none
// or is not one it knows. With `upright`, the orientation is marked 1 (the pixels are turned to
// match). Throws nothing: metadata the library cannot parse is left behind.
Metadata readMetadata(const std::uint8_t* file, std::size_t size, bool upright);
Metadata readMetadata(const std::string& path, bool upright);

}  // namespace ondamere::cli
