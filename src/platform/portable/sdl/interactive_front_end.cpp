// SPDX-License-Identifier: MIT
// The interactive front end over SDL2: a software-rendered window showing the root view.
// Implements: the FrontEnd of front_end.h (input, screen size, message boxes) for real windows.
#include "platform/portable/sdl/interactive_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/message_box.h"
#include "platform/portable/cursor_types.h"
#include "platform/portable/sdl/signal_relay.h"
#include "platform/portable/sdl/x11_window.h"
#include "platform/portable/window_placement.h"
#include "platform/portable/window_types.h"

namespace ondamere::platform {
namespace {

const bool registered = [] {
  registerInteractiveFrontEnd([]() -> std::unique_ptr<FrontEnd> { return InteractiveFrontEnd::open(); });
  return true;
}();

WParam virtualKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return key::enter;
    case SDLK_ESCAPE: return key::escape;
    case SDLK_BACKSPACE: return key::backspace;
    case SDLK_TAB: return key::tab;
    case SDLK_DELETE: return key::del;
    case SDLK_UP: return key::up;
    case SDLK_DOWN: return key::down;
    case SDLK_LEFT: return key::left;
    case SDLK_RIGHT: return key::right;
    case SDLK_HOME: return key::home;
    case SDLK_END: return key::end;
    case SDLK_F1: return key::f1;
    case SDLK_a: return key::a;
    case SDLK_y: return key::y;
    case SDLK_z: return key::z;
    default: return 0;
  }
}

// UTF-8 from SDL to the dialogs' single-byte text (Latin-1); other characters are dropped.
std::string latin1(const char* utf8) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
    if (*p < 0x80) out += char(*p);
    else if ((*p == 0xC2 || *p == 0xC3) && (p[1] & 0xC0) == 0x80) {
      out += char(((*p & 0x03) << 6) | (p[1] & 0x3F));
      ++p;
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<InteractiveFrontEnd> InteractiveFrontEnd::open() {
  (void)registered;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // a scaled window keeps its pixels square
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the click that brings the window to the front acts too
  static bool started = false;
  initWithSignalRelay([] { return started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; });
  if (!started) {
    endSignalRelay();
    return nullptr;
  }
  return std::unique_ptr<InteractiveFrontEnd>(new InteractiveFrontEnd);
}

InteractiveFrontEnd::~InteractiveFrontEnd() {
  if (sdlCursor_) SDL_FreeCursor(sdlCursor_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  endSignalRelay();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void InteractiveFrontEnd::activate() {
  setMessageBoxHandler([this](const MessageBoxRequest& request) {
    const Uint32 flags = request.icon == MessageIcon::Error     ? SDL_MESSAGEBOX_ERROR
                         : request.icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                                : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, request.caption.c_str(), request.text.c_str(), window_);
    return 1;
  });
  SDL_StartTextInput();
}

void InteractiveFrontEnd::deactivate() { setMessageBoxHandler({}); }

Size InteractiveFrontEnd::screenSize() const {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(0, &bounds) == 0) return {bounds.w, bounds.h};
  return {1280, 1024};
}

bool InteractiveFrontEnd::waitForInput(std::optional<std::uint32_t> timeout) {
  present();
  SDL_Event event;
  // Wake at least every 100 ms, so that drawing done meanwhile is shown.
  const int ms = timeout ? int(std::min<std::uint32_t>(*timeout, 100)) : 100;
  if (SDL_WaitEventTimeout(&event, ms)) handle(event);
  present();
  return true;
}

void InteractiveFrontEnd::pollInput() {
  SDL_Event event;
  if (SDL_PollEvent(&event)) handle(event);  // one at a time: its messages go first
  present();
}

void InteractiveFrontEnd::handle(const SDL_Event& e) {
  auto modifiers = [] {
    const SDL_Keymod mod = SDL_GetModState();
    return WParam((mod & KMOD_SHIFT) ? mouseKey::shift : 0) | WParam((mod & KMOD_CTRL) ? mouseKey::control : 0);
  };
  auto bit = [](Uint8 button) -> WParam {
    return button == SDL_BUTTON_LEFT ? mouseKey::left : button == SDL_BUTTON_RIGHT ? mouseKey::right
           : button == SDL_BUTTON_MIDDLE ? mouseKey::middle : 0;
  };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      mouse_ = {e.motion.x / std::max(scale_, 1), e.motion.y / std::max(scale_, 1)};
      injectMouse(msg::mouseMove, mouse_, buttons_ | modifiers());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const WParam b = bit(e.button.button);
      if (!b) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const std::uint32_t base = b == mouseKey::left ? msg::leftButtonDown : b == mouseKey::right ? msg::rightButtonDown
                                                                                                  : msg::middleButtonDown;
      buttons_ = down ? (buttons_ | b) : (buttons_ & ~b);
      mouse_ = {e.button.x / std::max(scale_, 1), e.button.y / std::max(scale_, 1)};
      // The window system makes the double-clicks, with the system's time and distance.
      const std::uint32_t message = down ? base : base + 1;
      injectMouse(message, mouse_, buttons_ | modifiers());
      break;
    }
    case SDL_MOUSEWHEEL:
      injectWheel(e.wheel.y * 120, mouse_, buttons_ | modifiers());
      break;
    case SDL_KEYDOWN:
      if (const WParam k = virtualKey(e.key.keysym.sym)) injectKey(k, modifiers());
      break;
    case SDL_TEXTINPUT:
      injectText(latin1(e.text.text));
      break;
    case SDL_QUIT:
      injectClose();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) injectClose();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) present(true);
      break;
    default:
      if (e.type >= SDL_USEREVENT && userEvent_) userEvent_(e.user.code);
      break;
  }
}

void InteractiveFrontEnd::present(bool force) {
  Window* root = rootWindow();
  if (!root) {
    if (window_) SDL_HideWindow(window_);
    shownRoot_ = nullptr;
    return;
  }
  const Image view = force || screenGeneration() != shownGeneration_ ? composeView() : Image();
  if (!force && screenGeneration() == shownGeneration_ && window_) {
    updateCursor();
    return;
  }
  shownGeneration_ = screenGeneration();
  if (view.width <= 0 || view.height <= 0) return;
  if (!window_) {
    // Hidden until its first picture is drawn, and tied to the host's window before it maps.
    window_ = SDL_CreateWindow(root->text.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, view.width,
                               view.height, SDL_WINDOW_HIDDEN);
    if (!window_) return;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (const std::intptr_t parent = nativeOwner(root)) x11::makeTransientFor(window_, parent);
  }
  if (!renderer_) return;
  SDL_SetWindowTitle(window_, root->text.c_str());
  if (shownSize_ != Size{view.width, view.height}) {
    place({view.width, view.height});
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, view.width, view.height);
    shownSize_ = {view.width, view.height};
  }
  std::vector<std::uint32_t> argb(view.pixels.size());
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const Color c = view.pixels[i];
    argb[i] = 0xFF000000u | (std::uint32_t(redOf(c)) << 16) | (std::uint32_t(greenOf(c)) << 8) | blueOf(c);
  }
  SDL_UpdateTexture(texture_, nullptr, argb.data(), view.width * 4);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  if (shownRoot_ != root && root->painted) {
    // The window maps showing its picture: the server paints the background before we can draw.
    shownRoot_ = root;
    const bool background = x11::setBackground(window_, argb.data(), view.width, view.height, std::max(scale_, 1));
    SDL_ShowWindow(window_);
    keepOnScreen();
    SDL_RenderPresent(renderer_);
    if (background) x11::clearBackground(window_);
  }
  updateCursor();
}

void InteractiveFrontEnd::updateCursor() {
  const Cursor* cursor = currentCursor();
  if (cursor == shownCursor_) return;
  shownCursor_ = cursor;
  SDL_Cursor* made = nullptr;
  if (cursor && !cursor->argb.empty()) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(cursor->argb.data()),
                                                              cursor->width, cursor->height, 32, cursor->width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
      made = SDL_CreateColorCursor(surface, cursor->hotSpot.x, cursor->hotSpot.y);
      SDL_FreeSurface(surface);
    }
  } else {
    made = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  }
  if (!made) return;
  SDL_SetCursor(made);
  if (sdlCursor_) SDL_FreeCursor(sdlCursor_);
  sdlCursor_ = made;
}

// The screen's work area and the frame the window manager adds (while the window is unmapped, an
// allowance for a title bar and borders).
void InteractiveFrontEnd::measureScreen(Rect& workArea, FrameExtents& frame) const {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect area;
  if (SDL_GetDisplayUsableBounds(display, &area) != 0 && SDL_GetDisplayBounds(display, &area) != 0) area = {0, 0, 1280, 1024};
  workArea = {area.x, area.y, area.x + area.w, area.y + area.h};
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0)
    frame = {left, top, right, bottom};
  else
    frame = {4, 30, 4, 4};
}

void InteractiveFrontEnd::place(Size view) {
  Rect workArea;
  FrameExtents frame;
  measureScreen(workArea, frame);
  const char* given = std::getenv("ONDAMERE_SCALE");
  const int requested = given && *given ? std::clamp(std::atoi(given), 1, 8) : 0;
  double dpi = x11::density(window_);
  float sdlDpi = 0;
  if (dpi <= 0 && SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window_)), &sdlDpi, nullptr, nullptr) == 0)
    dpi = sdlDpi;
  const WindowPlacement placement = placeWindow(view, workArea, frame, dpi, requested);
  if (requested > placement.scale && !scale_)
    std::fprintf(stderr, "ondamere: scale %d does not fit the screen's work area (%d x %d); the dialog is shown at scale %d\n",
                 requested, workArea.width(), workArea.height(), placement.scale);
  scale_ = placement.scale;
  SDL_SetWindowSize(window_, view.width * scale_, view.height * scale_);
  SDL_SetWindowPosition(window_, placement.client.x, placement.client.y);
}

// Once mapped the real frame is known: the window moves where all of it is on screen.
void InteractiveFrontEnd::keepOnScreen() {
  Rect workArea;
  FrameExtents frame;
  measureScreen(workArea, frame);
  int width = 0, height = 0, x = 0, y = 0;
  SDL_GetWindowSize(window_, &width, &height);
  SDL_GetWindowPosition(window_, &x, &y);
  const std::int32_t right = workArea.right - width - frame.right, bottom = workArea.bottom - height - frame.bottom;
  const std::int32_t left = workArea.left + frame.left, top = workArea.top + frame.top;
  const int keptX = std::max(left, std::min(x, right)), keptY = std::max(top, std::min(y, bottom));
  if (keptX != x || keptY != y) SDL_SetWindowPosition(window_, keptX, keptY);
}

std::optional<Image> InteractiveFrontEnd::screenshot() {
  present(true);
  if (!renderer_ || shownSize_.width <= 0) return std::nullopt;
  const int s = std::max(scale_, 1);
  const int width = shownSize_.width * s;
  std::vector<std::uint32_t> argb(std::size_t(width) * shownSize_.height * s);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) != 0)
    return std::nullopt;
  Image image(shownSize_.width, shownSize_.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = argb[std::size_t(y) * s * width + std::size_t(x) * s];
      image.at(x, y) = rgb(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p));
    }
  return image;
}

}  // namespace ondamere::platform
