#pragma once
// The control gallery: every kind of slider, button, link and frame of the filter's dialog on the
// paper background, for tests (headless, from a script) and for people (in a real window).
//
//   (30, 40)   vertical 100-pixel centred slider (flags 5)
//   (92, 56)   50 x 50 centred pad (flags 5)
//   (66, 146)  198-pixel centred slider (flags 5)
//   (40, 182)  100-pixel slider (flags 4), "Intensity"
//   (40, 222)  two-knob brightness slider (flags 134), "Brightness"
//   (190, 16)  button with the same image twice (command 1); (244, 26) two images (command 191)
//   (176, 80)  the link (command 1029, after which the gallery repaints); (176, 100, 110, 34) a
//              diagram box with input on
// The sliders post 2000. Status line (8, 246, 292, 260).
#include <cstdint>
#include <vector>

namespace ondamere::test {

inline constexpr std::int32_t kGalleryWidth = 300;
inline constexpr std::int32_t kGalleryHeight = 264;

struct GalleryRun {
  std::intptr_t result = 0;
  std::vector<std::int32_t> commands;  // command messages the dialog received, in order
  std::vector<std::int32_t> values;    // every control's getValue when the dialog closed
  std::int32_t linkVisited = 0;
};

// Runs the gallery modally with the installed front end.
GalleryRun runGallery();

}  // namespace ondamere::test
