// SPDX-License-Identifier: MIT
#pragma once
// Finding a window of a real X display by its title and reading its pixels, for the tests that
// watch the dialog on a virtual display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "platform/portable/graphics_types.h"

namespace ondamere::test::x11 {

inline std::string titleOf(Display* display, Window w) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(display, w, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

// The first window under `under` whose title contains `name`, or 0.
inline Window find(Display* display, Window under, const std::string& name) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (titleOf(display, children[i]).find(name) != std::string::npos) found = children[i];
    else found = find(display, children[i], name);
  }
  if (children) XFree(children);
  return found;
}

// What the window shows now; false while it is not viewable.
inline bool grab(Display* display, Window w, platform::Image& out) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) return false;
  XImage* x = XGetImage(display, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!x) return false;
  out = platform::Image(a.width, a.height);
  for (int y = 0; y < a.height; ++y)
    for (int i = 0; i < a.width; ++i) {
      const unsigned long p = XGetPixel(x, i, y);
      out.at(i, y) = platform::rgb(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p));
    }
  XDestroyImage(x);
  return true;
}

}  // namespace ondamere::test::x11
