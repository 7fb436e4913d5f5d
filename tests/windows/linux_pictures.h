// SPDX-License-Identifier: MIT
#pragma once
// Pictures of the dialogs under Wine compared with the Linux pictures of the same script: every
// pixel the program drew must be equal; what the system drew (frames, system controls) is counted
// apart.
#include <cstdint>

#include "hosting/image.h"
#include "platform/win32/player/script_player.h"

namespace ondamere::test {

struct PictureComparison {
  int differing = 0;      // compared pixels that differ, or lie outside the Linux picture
  int systemDrawing = 0;  // pixels the system drew, not compared
};

inline PictureComparison compareWithLinux(const platform::ScriptPicture& shot, const hosting::Image& linux) {
  PictureComparison result;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const std::uint32_t p = shot.pixels[std::size_t(y) * shot.width + x];
      if (p >> 24 == 0) {
        ++result.systemDrawing;
        continue;
      }
      if (x >= linux.width || y >= linux.height) {
        ++result.differing;
        continue;
      }
      const std::uint8_t* l = linux.row(y) + std::size_t(x) * linux.channels;
      result.differing += (std::uint32_t(l[0]) << 16 | l[1] << 8 | l[2]) != (p & 0xFFFFFF);
    }
  return result;
}

}  // namespace ondamere::test
