// SPDX-License-Identifier: MIT
#pragma once
// The Windows backend's handles: each opaque platform type is the system's handle itself.
#include <windows.h>

#include "platform/graphics.h"
#include "platform/module.h"
#include "platform/window.h"

namespace ondamere::platform {

inline HWND hwnd(Window* window) { return reinterpret_cast<HWND>(window); }
inline Window* windowOf(HWND handle) { return reinterpret_cast<Window*>(handle); }
inline HDC hdc(Canvas* canvas) { return reinterpret_cast<HDC>(canvas); }
inline Canvas* canvasOf(HDC handle) { return reinterpret_cast<Canvas*>(handle); }
inline HBITMAP hbitmap(Image* image) { return reinterpret_cast<HBITMAP>(image); }
inline Image* imageOf(HGDIOBJ handle) { return reinterpret_cast<Image*>(handle); }
inline HCURSOR hcursor(Cursor* cursor) { return reinterpret_cast<HCURSOR>(cursor); }
inline Cursor* cursorOf(HCURSOR handle) { return reinterpret_cast<Cursor*>(handle); }
inline HINSTANCE hinstance(Module* module) { return reinterpret_cast<HINSTANCE>(module); }

}  // namespace ondamere::platform
