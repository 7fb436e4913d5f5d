// SPDX-License-Identifier: MIT
// Grabs a window of a real X display, by its title, once what it shows has stopped changing
// (the same pixels over a second), saves the picture and compares it with an expected one, outside
// a rectangle left out of the comparison (what the clock writes, such as a drawing time).
// Usage: settled_grab NAME OUT.png [EXPECTED.png [LEFT,TOP,RIGHT,BOTTOM]]
//   (exit 0: the same pixels, or no EXPECTED)
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/portable/bitmap_file.h"
#include "tools/x11/x11_windows.h"

using ondamere::platform::Image;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: settled_grab NAME OUT.png [EXPECTED.png [LEFT,TOP,RIGHT,BOTTOM]]\n");
    return 2;
  }
  const std::string name = argv[1], out = argv[2];
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "settled_grab: no display\n");
    return 2;
  }
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const Window w = [&] {
    for (Window found = 0; std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(50)))
      if ((found = ondamere::test::x11::find(display, DefaultRootWindow(display), name))) return found;
    return Window(0);
  }();
  Image last, now;
  int steady = 0;  // consecutive grabs equal to the one before
  while (steady < 10 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!w || !ondamere::test::x11::grab(display, w, now)) continue;
    steady = now.width == last.width && now.height == last.height && now.pixels == last.pixels ? steady + 1 : 0;
    last = now;
  }
  XCloseDisplay(display);
  if (steady < 10) {
    std::fprintf(stderr, "settled_grab: no window named \"%s\" showed a settled picture\n", name.c_str());
    return 1;
  }
  ondamere::platform::writePng(out, last);
  if (argc < 4) return 0;
  const auto expected = ondamere::platform::readPng(argv[3]);
  if (!expected) {
    std::fprintf(stderr, "settled_grab: cannot read %s\n", argv[3]);
    return 2;
  }
  if (expected->width != last.width || expected->height != last.height) {
    std::fprintf(stderr, "settled_grab: %s is %d x %d, the window %d x %d\n", argv[3], expected->width,
                 expected->height, last.width, last.height);
    return 1;
  }
  int left = 0, top = 0, right = 0, bottom = 0;
  if (argc > 4 && std::sscanf(argv[4], "%d,%d,%d,%d", &left, &top, &right, &bottom) != 4) {
    std::fprintf(stderr, "settled_grab: %s is not LEFT,TOP,RIGHT,BOTTOM\n", argv[4]);
    return 2;
  }
  long differing = 0;
  for (int y = 0; y < last.height; ++y)
    for (int x = 0; x < last.width; ++x)
      if (!(x >= left && x < right && y >= top && y < bottom)) differing += last.at(x, y) != expected->at(x, y);
  if (differing) std::fprintf(stderr, "settled_grab: %ld pixels differ from %s\n", differing, argv[3]);
  return differing ? 1 : 0;
}
