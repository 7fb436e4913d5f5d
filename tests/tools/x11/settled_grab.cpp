// SPDX-License-Identifier: MIT
// Grabs a window of a real X display, by its title, once what it shows has stopped changing
// (the same pixels over a second), saves the picture and compares it with an expected one: all
// of it, or only the --only rectangle, leaving out the --skip rectangles (what the clock writes,
// such as a drawing time, or what another window covers). Rectangles are LEFT,TOP,RIGHT,BOTTOM.
// Usage: settled_grab NAME OUT.png [EXPECTED.png] [--only RECT] [--skip RECT]...
//   (exit 0: the same pixels, or no EXPECTED)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/portable/bitmap_file.h"
#include "tools/x11/x11_windows.h"

using ondamere::platform::Image;
using ondamere::platform::Rect;

namespace {

std::optional<Rect> rectOf(const char* text) {
  int left = 0, top = 0, right = 0, bottom = 0;
  if (std::sscanf(text, "%d,%d,%d,%d", &left, &top, &right, &bottom) != 4) return std::nullopt;
  return Rect{left, top, right, bottom};
}

// The window's picture once it has not changed for ten grabs in a row; empty after a minute.
Image settled(Display* display, const std::string& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  Window w = 0;
  Image last, now;
  for (int steady = 0; steady < 10 && std::chrono::steady_clock::now() < deadline;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!w) w = ondamere::test::x11::find(display, DefaultRootWindow(display), name);
    if (!w || !ondamere::test::x11::grab(display, w, now)) continue;
    steady = now.width == last.width && now.height == last.height && now.pixels == last.pixels ? steady + 1 : 0;
    last = now;
    if (steady == 10) return last;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<const char*> files;
  std::optional<Rect> only;
  std::vector<Rect> skipped;
  for (int i = 1; i < argc; ++i) {
    const bool option = !std::strcmp(argv[i], "--only") || !std::strcmp(argv[i], "--skip");
    if (!option) {
      files.push_back(argv[i]);
      continue;
    }
    const auto rect = i + 1 < argc ? rectOf(argv[i + 1]) : std::nullopt;
    if (!rect) {
      std::fprintf(stderr, "settled_grab: %s takes LEFT,TOP,RIGHT,BOTTOM\n", argv[i]);
      return 2;
    }
    if (argv[i][2] == 'o') only = rect;
    else skipped.push_back(*rect);
    ++i;
  }
  if (files.size() < 2 || files.size() > 3) {
    std::fprintf(stderr, "usage: settled_grab NAME OUT.png [EXPECTED.png] [--only RECT] [--skip RECT]...\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "settled_grab: no display\n");
    return 2;
  }
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // windows come and go while the tree is walked
  const Image last = settled(display, files[0]);
  XCloseDisplay(display);
  if (last.width == 0) {
    std::fprintf(stderr, "settled_grab: no window named \"%s\" showed a settled picture\n", files[0]);
    return 1;
  }
  ondamere::platform::writePng(files[1], last);
  if (files.size() < 3) return 0;
  const auto expected = ondamere::platform::readPng(files[2]);
  if (!expected) {
    std::fprintf(stderr, "settled_grab: cannot read %s\n", files[2]);
    return 2;
  }
  if (expected->width != last.width || expected->height != last.height) {
    std::fprintf(stderr, "settled_grab: %s is %d x %d, the window %d x %d\n", files[2], expected->width,
                 expected->height, last.width, last.height);
    return 1;
  }
  long differing = 0;
  for (int y = 0; y < last.height; ++y)
    for (int x = 0; x < last.width; ++x) {
      const auto in = [x, y](const Rect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
      if (only && !in(*only)) continue;
      bool skip = false;
      for (const Rect& r : skipped) skip = skip || in(r);
      if (!skip) differing += last.at(x, y) != expected->at(x, y);
    }
  if (differing) std::fprintf(stderr, "settled_grab: %ld pixels differ from %s\n", differing, files[2]);
  return differing ? 1 : 0;
}
