// SPDX-License-Identifier: MIT
#include "ui/skin_bitmap.h"

namespace ondamere {
namespace {
std::array<BitmapCacheEntry, kBitmapCacheSize>& cache() {
  static std::array<BitmapCacheEntry, kBitmapCacheSize> entries;
  return entries;
}
}  // namespace

const std::array<BitmapCacheEntry, kBitmapCacheSize>& bitmapCache() { return cache(); }

SkinBitmap::SkinBitmap(platform::Module* instance, platform::Canvas* referenceDC, std::uint32_t id) {
  auto& entries = cache();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    BitmapCacheEntry& e = entries[i];
    if (e.count > 0 && e.id == id) {
      ++e.count;
      width = e.width;
      height = e.height;
      dc = e.dc;
      image = e.image;
      cacheIndex_ = std::int32_t(i);
      return;
    }
  }
  image = platform::loadBitmap(instance, std::uint16_t(id & 0xFFFF));
  dc = platform::createMemoryCanvas(referenceDC);
  if (image) {
    const platform::Size size = platform::imageSize(image);
    width = size.width;
    height = size.height;
  } else {
    width = std::int32_t(id & 0x3FF);
    height = std::int32_t((id >> 16) & 0x3FF);
    image = platform::createImage(referenceDC, width, height);  // null for a height of 0
  }
  if (dc) platform::selectImage(dc, image);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].count == 0) {
      entries[i] = {id, 1, dc, image, width, height};
      cacheIndex_ = std::int32_t(i);
      return;
    }
  }
}

SkinBitmap::~SkinBitmap() {
  if (cacheIndex_ < 0) {
    // A full cache kept this image outside it: it is this object's alone.
    platform::deleteCanvas(dc);
    platform::deleteImage(image);
    return;
  }
  BitmapCacheEntry& e = cache()[std::size_t(cacheIndex_)];
  if (e.count > 0 && --e.count == 0) {
    platform::deleteCanvas(e.dc);
    platform::deleteImage(e.image);
    e = {};
  }
}

}  // namespace ondamere
