// Runs the demo dialog in a real window (under Xvfb in CI): clicks its OK disc with queued SDL
// events, takes a screenshot of the window, checks that it shows the dialog's pixels one to one,
// saves it, and closes the window.
//
//   interactive_window_check SCREENSHOT.png
#include <SDL.h>

#include <cstdio>

#include "demo_dialog.h"
#include "platform/portable/bitmap_file.h"
#include "platform/portable/sdl/interactive_front_end.h"
#include "platform/portable/window_types.h"

using namespace ondamere;

namespace {
void push(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = button;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}
void pushUser(int code) {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  e.user.code = code;
  SDL_PushEvent(&e);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SCREENSHOT.png\n", argv[0]);
    return 2;
  }
  auto frontEnd = platform::InteractiveFrontEnd::open();
  if (!frontEnd) {
    std::fprintf(stderr, "no display: %s\n", SDL_GetError());
    return 1;
  }
  platform::InteractiveFrontEnd* window = frontEnd.get();
  bool shown = false, matches = false, saved = false;
  window->onUserEvent([&](int) {
    const auto picture = window->screenshot();
    const platform::Image view = platform::composeView();
    shown = picture.has_value();
    matches = shown && picture->width == view.width && picture->height == view.height && picture->pixels == view.pixels;
    saved = shown && platform::writePng(argv[1], *picture);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // closes the dialog as its close box would
  });
  platform::installFrontEnd(std::move(frontEnd));
  // Once the window has shown and painted: hover, press and release the OK disc, then look.
  SDL_InitSubSystem(SDL_INIT_TIMER);
  SDL_AddTimer(
      400,
      [](Uint32, void*) -> Uint32 {
        push(SDL_MOUSEMOTION, 30, 30);
        push(SDL_MOUSEBUTTONDOWN, 30, 30);
        push(SDL_MOUSEBUTTONUP, 30, 30);
        SDL_AddTimer(
            20,  // before the dialog's 50 ms timer erases the progress bar again
            [](Uint32, void*) -> Uint32 {
              pushUser(1);
              return 0;
            },
            nullptr);
        return 0;
      },
      nullptr);
  const test::DemoRun run = test::runDemoDialog();
  platform::installFrontEnd(nullptr);
  const bool clicked = run.commands == std::vector<std::int32_t>{1};
  std::printf("window shown: %s, pixels one to one: %s, click delivered: %s, closed: %s, saved: %s\n",
              shown ? "yes" : "no", matches ? "yes" : "no", clicked ? "yes" : "no", run.result == 2 ? "yes" : "no",
              saved ? argv[1] : "no");
  const bool ok = shown && matches && clicked && run.result == 2 && saved;
  std::printf("%d passed, %d failed\n", ok ? 1 : 0, ok ? 0 : 1);
  return ok ? 0 : 1;
}
