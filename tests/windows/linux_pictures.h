#pragma once
// Pictures of the dialogs under Wine compared with the Linux pictures of the same script.
//
// Outside the windows above the root dialog the pixels must be equal. A window above it (a popup
// panel) has the system's frame, which the portable backend draws as one pixel: its frame is not
// compared, and its client area is compared with the Linux client area, one pixel inside the same
// frame rectangle. Only where both pictures have pixels (a captioned window's client area is
// smaller on Windows, which counts the caption in the window's size).
#include <cstdint>
#include <string>

#include "image.h"
#include "platform/win32/script_player.h"

namespace ondamere::test {

struct PictureComparison {
  int differing = 0;    // compared pixels that differ
  int systemFrame = 0;  // pixels of system frames, not compared
};

inline PictureComparison compareWithLinux(const platform::ScriptPicture& shot, const cli::Image& linux) {
  PictureComparison result;
  auto linuxPixel = [&](int x, int y) -> std::int64_t {
    if (x < 0 || y < 0 || x >= linux.width || y >= linux.height) return -1;
    const std::uint8_t* p = linux.row(y) + std::size_t(x) * linux.channels;
    return std::int64_t(p[0]) << 16 | p[1] << 8 | p[2];
  };
  for (int y = 0; y < std::min(shot.height, linux.height); ++y)
    for (int x = 0; x < std::min(shot.width, linux.width); ++x) {
      int lx = x, ly = y;
      for (auto w = shot.above.rbegin(); w != shot.above.rend(); ++w) {
        if (!w->frame.contains({x, y})) continue;
        if (!w->client.contains({x, y})) lx = -1;
        else lx = x - w->client.left + w->frame.left + 1, ly = y - w->client.top + w->frame.top + 1;
        break;
      }
      if (lx < 0) {
        ++result.systemFrame;
        continue;
      }
      result.differing += linuxPixel(lx, ly) != std::int64_t(shot.pixels[std::size_t(y) * shot.width + x]);
    }
  return result;
}

}  // namespace ondamere::test
