// SPDX-License-Identifier: MIT
// The browser's front end (web_front_end.h). The page's script (web/) queues its input events and
// defines the Module.page functions called here.
// Implements: the FrontEnd of front_end.h over the page's canvas and events.
#include "platform/portable/web/web_front_end.h"

#include <emscripten.h>

#include <array>
#include <vector>

#include "platform/portable/cursor_types.h"
#include "platform/portable/graphics_types.h"
#include "platform/portable/window_types.h"

namespace {

// Resolves when an input event is queued or after `ms` milliseconds (negative: no limit).
EM_ASYNC_JS(void, pageWait, (int ms), { await Module.page.wait(ms); });
// Lets the browser run its tasks (drawing, input) and comes back at once.
EM_ASYNC_JS(void, pageYield, (), { await Module.page.yieldNow(); });
// The oldest queued event as five numbers: kind, then its fields; 0 when none is queued.
EM_JS(int, pageTakeEvent, (std::int32_t* fields), {
  const e = Module.page.takeEvent();
  if (!e) return 0;
  for (let i = 0; i < 5; ++i) HEAP32[(fields >> 2) + i] = e[i] | 0;
  return 1;
});
EM_JS(void, pageShow, (const std::uint8_t* rgba, int width, int height), {
  Module.page.show(rgba ? HEAPU8.subarray(rgba, rgba + width * height * 4) : null, width, height);
});
EM_JS(void, pageCursor, (const std::uint32_t* argb, int width, int height, int hotX, int hotY), {
  Module.page.cursor(argb ? HEAPU32.subarray(argb >> 2, (argb >> 2) + width * height) : null, width, height,
                     hotX, hotY);
});
// The screen as the page measures it for the dialog (web/page/ondamere.js).
EM_JS(int, pageScreenWidth, (), { return Module.page.screenWidth(); });
EM_JS(int, pageScreenHeight, (), { return Module.page.screenHeight(); });

// The event kinds the page queues (web/page/ondamere.js).
enum EventKind { kMouse = 1, kWheel = 2, kKey = 3, kText = 4, kClose = 5 };

// How often a running render gives the page a turn: often enough for the progress bar and input.
constexpr double kYieldEveryMs = 30;
// A pass shorter than this runs whole: neither a turn nor new input splits it, so that each
// preview of a drag is shown rather than restarted by the next move.
constexpr double kWholePassMs = 30;

}  // namespace

namespace ondamere::platform {

bool WebFrontEnd::waitForInput(std::optional<std::uint32_t> timeout) {
  passStart_.reset();
  present();
  if (!takeEvent()) {
    pageWait(timeout ? static_cast<int>(*timeout) : -1);
    lastYield_ = emscripten_get_now();
    takeEvent();
  }
  present();
  return true;
}

void WebFrontEnd::pollInput() {
  turnIfDue();
  if (passStart_ && emscripten_get_now() - *passStart_ < kWholePassMs) return;
  if (takeEvent() && passStart_) passStart_.reset();  // one at a time: its messages go first
}

void WebFrontEnd::atCheckpoint() {
  if (!passStart_) passStart_ = emscripten_get_now();
}

void WebFrontEnd::atPassCompleted() { passStart_.reset(); }

void WebFrontEnd::turnIfDue() {
  const double now = emscripten_get_now();
  if (now - lastYield_ < kYieldEveryMs || (passStart_ && now - *passStart_ < kWholePassMs)) return;
  present();
  pageYield();
  lastYield_ = emscripten_get_now();
}

Size WebFrontEnd::screenSize() const { return {pageScreenWidth(), pageScreenHeight()}; }

bool WebFrontEnd::takeEvent() {
  std::array<std::int32_t, 5> e{};
  if (!pageTakeEvent(e.data())) return false;
  const Point at{e[2], e[3]};
  switch (e[0]) {
    case kMouse: injectMouse(std::uint32_t(e[1]), at, WParam(e[4])); break;
    case kWheel: injectWheel(e[1], at, WParam(e[4])); break;
    case kKey: injectKey(WParam(e[1]), WParam(e[2])); break;
    case kText: {
      const char c = static_cast<char>(e[1]);
      injectText(std::string_view(&c, 1));
      break;
    }
    case kClose: injectClose(); break;
    default: break;
  }
  return true;
}

void WebFrontEnd::present() {
  if (!rootWindow()) {
    if (shown_) pageShow(nullptr, 0, 0);
    shown_ = false;
    return;
  }
  updateCursor();
  if (shown_ && screenGeneration() == shownGeneration_) return;
  shownGeneration_ = screenGeneration();
  const Image view = composeView();
  if (view.width <= 0 || view.height <= 0) return;
  // A colour holds red, green, blue from its low byte up: with the opaque alpha above them, its
  // little-endian bytes are the page's RGBA.
  rgba_.resize(view.pixels.size());
  for (std::size_t i = 0; i < view.pixels.size(); ++i) rgba_[i] = (view.pixels[i] & 0xFFFFFFu) | 0xFF000000u;
  pageShow(reinterpret_cast<const std::uint8_t*>(rgba_.data()), view.width, view.height);
  shown_ = true;
}

void WebFrontEnd::updateCursor() {
  const Cursor* cursor = currentCursor();
  if (cursor == shownCursor_) return;
  shownCursor_ = cursor;
  if (cursor && !cursor->argb.empty())
    pageCursor(cursor->argb.data(), cursor->width, cursor->height, cursor->hotSpot.x, cursor->hotSpot.y);
  else
    pageCursor(nullptr, 0, 0, 0, 0);
}

}  // namespace ondamere::platform
