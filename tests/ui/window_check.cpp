// SPDX-License-Identifier: MIT
#include "window_check.h"

#include <cstdio>
#include <cstdlib>

#include "platform/portable/bitmap_file.h"
#include "platform/portable/sdl/interactive_front_end.h"
#include "platform/portable/window_types.h"

namespace ondamere::test {
namespace {

const WindowCheck* current = nullptr;

// Window pixels per dialog pixel, as the front end reads it.
int scale() {
  const char* given = std::getenv("ONDAMERE_SCALE");
  return given && *given ? std::atoi(given) : 1;
}

void push(const MouseInput& m) {
  SDL_Event e{};
  e.type = m.type;
  if (m.type == SDL_MOUSEMOTION) {
    e.motion.x = m.x * scale();
    e.motion.y = m.y * scale();
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = m.x * scale();
    e.button.y = m.y * scale();
  }
  SDL_PushEvent(&e);
}

Uint32 look(Uint32, void*) {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
  return 0;
}

Uint32 act(Uint32, void*) {
  for (const MouseInput& m : current->input) push(m);
  SDL_AddTimer(current->lookAfter, look, nullptr);
  return 0;
}

}  // namespace

int runWindowCheck(int argc, char** argv, const WindowCheck& check) {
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
  current = &check;
  SDL_InitSubSystem(SDL_INIT_TIMER);
  SDL_AddTimer(400, act, nullptr);  // once the window has shown and painted
  const bool seen = check.runDialog();
  platform::installFrontEnd(nullptr);
  current = nullptr;
  std::printf("window shown: %s, pixels one to one: %s, input seen: %s, saved: %s\n", shown ? "yes" : "no",
              matches ? "yes" : "no", seen ? "yes" : "no", saved ? argv[1] : "no");
  const bool ok = shown && matches && seen && saved;
  std::printf("%d passed, %d failed\n", ok ? 1 : 0, ok ? 0 : 1);
  return ok ? 0 : 1;
}

}  // namespace ondamere::test
