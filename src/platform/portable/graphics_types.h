// SPDX-License-Identifier: MIT
#pragma once
// What the portable backend's drawing handles are: images are arrays of colours in memory, and a
// canvas is a drawing state over an image (a window's pixels or a memory canvas's selection).
#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace ondamere::platform {

struct Image {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<Color> pixels;  // rows top to bottom

  Image() = default;
  Image(std::int32_t w, std::int32_t h, Color fill = rgb(0, 0, 0)) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  bool contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Color at(std::int32_t x, std::int32_t y) const { return pixels[std::size_t(y) * width + x]; }
  Color& at(std::int32_t x, std::int32_t y) { return pixels[std::size_t(y) * width + x]; }
};

struct Canvas {
  Image* target = nullptr;  // where drawing goes; null draws nothing
  Window* window = nullptr;  // set for window canvases
  Font* font = nullptr;      // null: the normal dialog font
  Color textColor = rgb(0, 0, 0);
  Color backgroundColor = rgb(255, 255, 255);
  BackgroundMode backgroundMode = BackgroundMode::Opaque;
};

// Counts every change of a window's pixels, so a front end knows when to show them again.
std::uint64_t screenGeneration();
void noteScreenChanged();

}  // namespace ondamere::platform
