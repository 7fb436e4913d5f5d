// SPDX-License-Identifier: MIT
#pragma once
// The control gallery: every kind of slider, button, link, frame and selector of the filter's
// dialog on the paper background, for tests (headless, from a script) and for people (in a real
// window).
//
//   (30, 40)   vertical 100-pixel centred slider (flags 5)
//   (92, 56)   50 x 50 centred pad (flags 5)
//   (66, 146)  198-pixel centred slider (flags 5)
//   (40, 182)  100-pixel slider (flags 4), "Intensity"
//   (40, 222)  two-knob brightness slider (flags 134), "Brightness"
//   (190, 16)  button with the same image twice (command 1); (244, 26) two images (command 191)
//   (176, 80)  the link (command 1029, after which the gallery repaints); (176, 100, 110, 34) a
//              diagram box with input on
//   (320, 16), (350, 16)  the two eyes (217);  (488, 16, 10, 10) the colour selector (2016)
//   (320, 44), (400, 44)  the check boxes "Mask" and "Show Edges" (128)
//   (320, 72)  a spirality toggle (216), shown
//   (410, 150), (470, 150)  the two waveshape selectors (commands 300 and 302, right button 301
//              and 303) with the shape icons; (480, 200) the random settings button (196)
// The sliders and toggles post 2000. Status line (8, 246, 512, 260). The random commands draw
// into the controls that stand for their parameters (gallery_dialog.cpp lists them) and repaint.
// The host's colours are foreground (40, 70, 160) and background (250, 200, 60), on an image
// with four channels; the picker is the platform's colour chooser.
#include <cstdint>
#include <optional>
#include <vector>

namespace ondamere::test {

inline constexpr std::int32_t kGalleryWidth = 520;
inline constexpr std::int32_t kGalleryHeight = 264;

struct GalleryRun {
  std::intptr_t result = 0;
  std::vector<std::int32_t> commands;  // command messages the dialog received, in order
  std::vector<std::int32_t> values;    // every control's getValue when the dialog closed
  std::int32_t linkVisited = 0;
};

// Runs the gallery modally with the installed front end; the random draws start from `seed`
// (else from the tick count, as in the dialog).
GalleryRun runGallery(std::optional<std::uint32_t> seed = std::nullopt);

}  // namespace ondamere::test
