// SPDX-License-Identifier: MIT
#pragma once
// A drawable's pixels as the module takes them: the selection's bounds on the drawable as 8-bit
// R'G'B'(A) in the image's own colour space, the selection there as the mask, and the way back
// as one undo step.
#include <cstdint>
#include <optional>
#include <vector>

#include "gimp_interface.h"
#include "hosting/image.h"

namespace ondamere::gimp {

class DrawablePixels {
 public:
  // Reads the area to filter. Throws std::runtime_error when the drawable is not an RGB layer
  // (a group, a mask, grey or indexed) or the area is larger than the plug-in interface carries.
  DrawablePixels(ImageRef image, DrawableRef drawable);

  // False when the selection does not touch the drawable: there is nothing to filter.
  bool any() const { return width_ > 0 && height_ > 0; }
  const hosting::Image& picture() const { return picture_; }
  const hosting::Image* mask() const { return mask_ ? &*mask_ : nullptr; }

  // Writes the filtered area back (the module has blended it with the mask itself). Pixels the
  // filter left unchanged at 8 bits keep their full precision.
  void store(const hosting::Image& result) const;

 private:
  ImageRef image_;
  DrawableRef drawable_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;  // the area on the drawable
  gint offsetX_ = 0, offsetY_ = 0;               // the drawable on the image
  const Babl* native_ = nullptr;  // the drawable's own format
  const Babl* eight_ = nullptr;   // R'G'B'(A) u8 in the drawable's colour space
  std::vector<std::uint8_t> original_;  // the area in the native format
  hosting::Image picture_;
  std::optional<hosting::Image> mask_;
};

}  // namespace ondamere::gimp
