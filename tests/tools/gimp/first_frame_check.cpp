// SPDX-License-Identifier: MIT
// Watches a real X display for a window whose title contains NAME, grabs its pixels the moment it
// becomes viewable and again once it has settled, and fails when the first picture is not the
// settled one (a blank frame shown before the first paint). Prints the window's id (decimal).
// Usage: first_frame_check NAME OUT_DIR [SECONDS]   (writes OUT_DIR/first.png and settled.png)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/portable/bitmap_file.h"
#include "tools/x11/x11_windows.h"

namespace {

using ondamere::platform::Image;
using ondamere::test::x11::find;
using ondamere::test::x11::grab;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_frame_check NAME OUT_DIR [SECONDS]\n");
    return 2;
  }
  const std::string name = argv[1], dir = argv[2];
  const double seconds = argc > 3 ? std::atof(argv[3]) : 60;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_frame_check: no display\n");
    return 2;
  }
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // windows come and go while the tree is walked
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  Window w = 0;
  Image first;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!w) w = find(display, DefaultRootWindow(display), name);
    if (w && grab(display, w, first)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (first.width == 0) {
    std::fprintf(stderr, "first_frame_check: no window named \"%s\" showed\n", name.c_str());
    return 1;
  }
  std::printf("%lu\n", static_cast<unsigned long>(w));
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Image settled;
  if (!grab(display, w, settled) || settled.width != first.width || settled.height != first.height) {
    std::fprintf(stderr, "first_frame_check: the window changed or went\n");
    return 1;
  }
  ondamere::platform::writePng(dir + "/first.png", first);
  ondamere::platform::writePng(dir + "/settled.png", settled);
  // The progress bar (the top rows) may still be drawn in the first picture; the rest is final.
  long differing = 0, compared = 0;
  for (int y = 16; y < first.height; ++y)
    for (int x = 0; x < first.width; ++x, ++compared) differing += first.at(x, y) != settled.at(x, y);
  std::fprintf(stderr, "first_frame_check: %ld of %ld pixels differ from the settled picture\n", differing, compared);
  XCloseDisplay(display);
  return differing * 100 <= compared ? 0 : 1;
}
