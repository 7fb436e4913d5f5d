// SPDX-License-Identifier: MIT
// X11 beneath the SDL window: density and the transient-for hint.
#include "platform/portable/sdl/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <vector>

namespace ondamere::platform::x11 {
namespace {

struct Native {
  Display* display = nullptr;
  ::Window window = 0;
};

Native nativeOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

double resourceDensity(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (!resources) return 0;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (!database) return 0;
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) dpi = std::atof(value.addr);
  XrmDestroyDatabase(database);
  return dpi > 0 ? dpi : 0;
}

// A request naming a window that is gone must not end the program (Xlib's default handler does).
int badWindowSeen = 0;
int noteError(Display*, XErrorEvent*) {
  badWindowSeen = 1;
  return 0;
}

bool windowExists(Display* display, ::Window window) {
  XSync(display, False);
  badWindowSeen = 0;
  auto* previous = XSetErrorHandler(noteError);
  XWindowAttributes attributes;
  const Status found = XGetWindowAttributes(display, window, &attributes);
  XSync(display, False);
  XSetErrorHandler(previous);
  return found != 0 && !badWindowSeen;
}

}  // namespace

double density(SDL_Window* window) {
  const Native n = nativeOf(window);
  if (!n.display) return 0;
  if (const double dpi = resourceDensity(n.display); dpi > 0) return dpi;
  const int screen = DefaultScreen(n.display);
  const int millimetres = DisplayWidthMM(n.display, screen);
  return millimetres > 0 ? DisplayWidth(n.display, screen) * 25.4 / millimetres : 0;
}

bool makeTransientFor(SDL_Window* window, std::intptr_t parent) {
  const Native n = nativeOf(window);
  if (!n.display || parent <= 0 || !windowExists(n.display, ::Window(parent))) return false;
  XSetTransientForHint(n.display, n.window, ::Window(parent));
  const Atom type = XInternAtom(n.display, "_NET_WM_WINDOW_TYPE", False);
  const Atom dialog = XInternAtom(n.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(n.display, n.window, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dialog), 1);
  XFlush(n.display);
  return true;
}

bool setBackground(SDL_Window* window, const std::uint32_t* argb, int width, int height, int scale) {
  const Native n = nativeOf(window);
  XWindowAttributes a;
  if (!n.display || width <= 0 || height <= 0 || scale <= 0 || !XGetWindowAttributes(n.display, n.window, &a)) return false;
  const Visual* v = a.visual;
  if (a.depth < 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF) return false;
  const int w = width * scale, h = height * scale;
  XImage* image = XCreateImage(n.display, a.visual, unsigned(a.depth), ZPixmap, 0, nullptr, unsigned(w), unsigned(h), 32, 0);
  if (!image || image->bits_per_pixel != 32) {
    if (image) XDestroyImage(image);
    return false;
  }
  std::vector<char> bytes(std::size_t(image->bytes_per_line) * h);
  image->data = bytes.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) XPutPixel(image, x, y, argb[std::size_t(y / scale) * width + x / scale] & 0xFFFFFF);
  const Pixmap pixmap = XCreatePixmap(n.display, n.window, unsigned(w), unsigned(h), unsigned(a.depth));
  GC gc = XCreateGC(n.display, pixmap, 0, nullptr);
  XPutImage(n.display, pixmap, gc, image, 0, 0, 0, 0, unsigned(w), unsigned(h));
  XFreeGC(n.display, gc);
  image->data = nullptr;  // the vector owns the bytes
  XDestroyImage(image);
  XSetWindowBackgroundPixmap(n.display, n.window, pixmap);
  XFreePixmap(n.display, pixmap);  // the window keeps it as long as it needs it
  XFlush(n.display);
  return true;
}

void clearBackground(SDL_Window* window) {
  const Native n = nativeOf(window);
  if (!n.display) return;
  XSetWindowBackgroundPixmap(n.display, n.window, None);
  XFlush(n.display);
}

}  // namespace ondamere::platform::x11
