// SPDX-License-Identifier: MIT
#pragma once
// A skin image in a memory canvas, shared through a module-wide cache of 50 entries.
//
// An identifier is a bitmap resource number in its low 16 bits. When there is no such bitmap, its
// bits 0 to 9 give the width and bits 16 to 25 the height of a blank image (0x801A8068 gives
// 104 x 26). Loading an identifier that a cache entry holds shares that entry's image; releasing
// the last user deletes it.
#include <array>
#include <cstdint>

#include "platform/graphics.h"

namespace ondamere {

class SkinBitmap {
 public:
  SkinBitmap(platform::Module* instance, platform::Canvas* referenceDC, std::uint32_t id);
  ~SkinBitmap();
  SkinBitmap(const SkinBitmap&) = delete;
  SkinBitmap& operator=(const SkinBitmap&) = delete;

  std::int32_t width = 0;
  std::int32_t height = 0;
  platform::Canvas* dc = nullptr;  // null when no canvas could be made
  platform::Image* image = nullptr;

 private:
  // The cache entry this object counts in, or -1 when its image is its own (a full cache). Kept
  // rather than found again by canvas: objects without a canvas would all match.
  std::int32_t cacheIndex_ = -1;
};

struct BitmapCacheEntry {
  std::uint32_t id = 0;  // 0: empty
  std::int32_t count = 0;
  platform::Canvas* dc = nullptr;
  platform::Image* image = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

inline constexpr std::size_t kBitmapCacheSize = 50;
const std::array<BitmapCacheEntry, kBitmapCacheSize>& bitmapCache();

}  // namespace ondamere
