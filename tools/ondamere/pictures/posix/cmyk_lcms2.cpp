// SPDX-License-Identifier: MIT
#include <lcms2.h>

#include <memory>

#include "pictures/cmyk.h"

namespace ondamere::cli {
namespace {

struct ProfileCloser {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

std::vector<std::uint8_t> bytesOf(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  if (!cmsSaveProfileToMem(profile, nullptr, &size)) return {};
  std::vector<std::uint8_t> bytes(size);
  if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) return {};
  return bytes;
}

}  // namespace

RgbFromCmyk rgbFromCmyk(const Image& cmyk, const std::vector<std::uint8_t>& profile, bool inverted) {
  RgbFromCmyk out;
  out.image.allocate(cmyk.width, cmyk.height, 3);
  const std::size_t pixels = static_cast<std::size_t>(cmyk.width) * static_cast<std::size_t>(cmyk.height);
  const Profile source(profile.empty() ? nullptr : cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
  if (source && cmsGetColorSpace(source.get()) == cmsSigCmykData) {
    const Profile target(cmsCreate_sRGBProfile());
    cmsHTRANSFORM transform = cmsCreateTransform(source.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, target.get(),
                                                 TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    if (transform) {
      cmsDoTransform(transform, cmyk.pixels.data(), out.image.pixels.data(), static_cast<cmsUInt32Number>(pixels));
      cmsDeleteTransform(transform);
      out.sRgb = bytesOf(target.get());
      return out;
    }
  }
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = cmyk.pixels.data() + 4 * i;
    const unsigned k = inverted ? p[3] : 255u - p[3];  // the amount of white left
    for (int c = 0; c < 3; ++c) {
      const unsigned ink = inverted ? p[c] : 255u - p[c];
      out.image.pixels[3 * i + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((ink * k + 127) / 255);
    }
  }
  return out;
}

}  // namespace ondamere::cli
