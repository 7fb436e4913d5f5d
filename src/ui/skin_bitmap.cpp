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
  for (BitmapCacheEntry& e : cache()) {
    if (e.count > 0 && e.id == id) {
      ++e.count;
      width = e.width;
      height = e.height;
      dc = e.dc;
      image = e.image;
      cached_ = true;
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
  for (BitmapCacheEntry& e : cache()) {
    if (e.count == 0) {
      e = {id, 1, dc, image, width, height};
      cached_ = true;
      return;
    }
  }
}

SkinBitmap::~SkinBitmap() {
  if (!cached_) {
    // A full cache kept this image outside it: it is this object's alone.
    platform::deleteCanvas(dc);
    platform::deleteImage(image);
    return;
  }
  for (BitmapCacheEntry& e : cache()) {
    if (e.count > 0 && e.dc == dc) {
      if (--e.count == 0) {
        platform::deleteCanvas(e.dc);
        platform::deleteImage(e.image);
        e = {};
      }
      return;
    }
  }
}

}  // namespace ondamere
