// SPDX-License-Identifier: MIT
#pragma once
// What the interactive front end asks of X11 itself, through the window SDL made: the display's
// density, and the ties of a dialog window to a host's window. Nothing when SDL runs on another
// video driver.
#include <cstdint>

struct SDL_Window;

namespace ondamere::platform::x11 {

// Dots per inch: the Xft.dpi resource when set (as desktops set it), else the screen's pixels over
// its millimetres; 0 when not on X11.
double density(SDL_Window* window);

// Makes `window` (not yet mapped) a dialog transient for the X11 window `parent`
// (WM_TRANSIENT_FOR, _NET_WM_WINDOW_TYPE_DIALOG), so that the window manager keeps it above its
// parent. False, changing nothing, when not on X11 or when `parent` is no window of the display.
bool makeTransientFor(SDL_Window* window, std::intptr_t parent);

// Gives the unmapped `window` a picture as its background (ARGB pixels, each shown as scale x
// scale), which the X server shows the moment the window maps, before the program draws into
// it; clearBackground lets it go once the window shows its own pixels. False when not on X11
// or when the screen's pixels are not 32-bit true colour.
bool setBackground(SDL_Window* window, const std::uint32_t* argb, int width, int height, int scale);
void clearBackground(SDL_Window* window);

}  // namespace ondamere::platform::x11
