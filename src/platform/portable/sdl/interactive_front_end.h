// SPDX-License-Identifier: MIT
#pragma once
// The interactive front end: the root view in a real window (SDL2), with mouse and keyboard
// delivered as window messages and message boxes shown by SDL. Each dialog pixel is a square of
// N x N window pixels (nearest neighbour): ONDAMERE_SCALE=N, or the display's density over 96
// dots per inch, reduced until the window fits the screen's work area (window_placement.h);
// screenshots are at one window pixel per dialog pixel. The window shows once the root view has
// been painted, and a dialog owned by a host's window is made transient for it.
// Linking this library registers it; it starts SDL only when the first dialog needs a front end.
#include <functional>
#include <memory>
#include <optional>

#include "platform/portable/front_end.h"
#include "platform/portable/graphics_types.h"
#include "platform/portable/window_placement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace ondamere::platform {

struct Cursor;

class InteractiveFrontEnd : public FrontEnd {
 public:
  // Null when no display can be opened.
  static std::unique_ptr<InteractiveFrontEnd> open();
  ~InteractiveFrontEnd() override;

  bool waitForInput(std::optional<std::uint32_t> timeout) override;
  void pollInput() override;
  Size screenSize() const override;
  void showNow() override { present(); }
  void activate() override;
  void deactivate() override;

  // Shows the root view now and reads back what the window shows; nothing without a window.
  std::optional<Image> screenshot();
  // Called for SDL user events (a test's way to act between the input events it queued).
  void onUserEvent(std::function<void(int code)> handler) { userEvent_ = std::move(handler); }

 private:
  InteractiveFrontEnd() = default;
  void handle(const SDL_Event& event);
  void present(bool force = false);
  void updateCursor();
  void measureScreen(Rect& workArea, FrameExtents& frame) const;
  void place(Size view);
  void keepOnScreen();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Size shownSize_;
  int scale_ = 0;  // chosen with the first window
  const Window* shownRoot_ = nullptr;  // the root view the window was shown for, once painted
  std::uint64_t shownGeneration_ = ~std::uint64_t(0);
  const Cursor* shownCursor_ = nullptr;
  SDL_Cursor* sdlCursor_ = nullptr;
  WParam buttons_ = 0;
  Point mouse_;
  std::function<void(int)> userEvent_;
};

}  // namespace ondamere::platform
