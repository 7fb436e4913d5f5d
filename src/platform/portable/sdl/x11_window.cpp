// X11 beneath the SDL window: density and the transient-for hint.
#include "platform/portable/sdl/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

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

}  // namespace ondamere::platform::x11
