// SPDX-License-Identifier: MIT
#pragma once
// Edits of EXIF and XMP blocks in place, for a build that carries them without a metadata library:
// the orientation read and marked upright, the thumbnail let go.
#include <cstdint>
#include <string>
#include <vector>

namespace ondamere::cli {

// Whether `exif` starts as a TIFF structure whose IFD0 lies within it.
bool readableExif(const std::vector<std::uint8_t>& exif);
// The orientation in IFD0 of `exif` (a TIFF structure), 1 to 8; 1 when it holds none.
int exifOrientation(const std::vector<std::uint8_t>& exif);
// The orientation of `exif`, or of an XMP packet's tiff:Orientation, made 1.
void markUpright(std::vector<std::uint8_t>& exif);
void markUpright(std::string& xmp);
// IFD1, the thumbnail, unlinked from IFD0.
void dropThumbnail(std::vector<std::uint8_t>& exif);

}  // namespace ondamere::cli
