// SPDX-License-Identifier: MIT
#pragma once
// Drives the model over an image the way the render engine's final pass does: one sweep of
// beginRow, one shading sweep, with v and u as running sums of the steps.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/pixel_shading.h"

namespace ondamere::model::testing {

struct TestImage {
  int width = 0;
  int height = 0;
  int channels = 3;
  int rowBytes = 0;  // may exceed width * channels
  std::vector<std::uint8_t> pixels;

  TestImage(int w, int h, int ch, int padding = 0)
      : width(w), height(h), channels(ch), rowBytes(w * ch + padding),
        pixels(static_cast<std::size_t>(rowBytes) * h, 0) {}
  std::uint8_t* at(int row, int col) { return pixels.data() + row * rowBytes + col * channels; }
  const std::uint8_t* at(int row, int col) const { return pixels.data() + row * rowBytes + col * channels; }
};

// A deterministic picture with colour and alpha gradients and some texture.
inline TestImage syntheticImage(int w, int h, int ch, int padding = 0) {
  TestImage img(w, h, ch, padding);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      std::uint8_t* p = img.at(r, c);
      p[0] = static_cast<std::uint8_t>((c * 255) / (w > 1 ? w - 1 : 1));
      p[1] = static_cast<std::uint8_t>((r * 255) / (h > 1 ? h - 1 : 1));
      p[2] = static_cast<std::uint8_t>(((r / 3 + c / 3) % 2) * 160 + 40);
      if (ch == 4) p[3] = static_cast<std::uint8_t>(255 - ((r + c) * 7) % 128);
    }
  return img;
}

inline PassFrame frameFor(const ParameterSet& params, const TestImage& src, TestImage& dst,
                          const std::uint8_t* mask = nullptr, int maskRowBytes = 0) {
  PassFrame f;
  f.params = params;
  f.src = src.pixels.data();
  f.dst = dst.pixels.data();
  f.mask = mask;
  f.channels = src.channels;
  f.width = src.width;
  f.height = src.height;
  f.rowBytes = src.rowBytes;
  f.maskRowBytes = maskRowBytes;
  f.stepV = 1.0 / src.height;
  f.stepU = 1.0 / src.width;
  return f;
}

// Returns false when the model could not prepare the pass.
inline bool renderDirect(RippleModel& model, PassFrame& f) {
  if (prepareModel(model, f) != 0) return false;
  f.row = 0;
  f.v = 0.0;
  while (f.row < f.height) {
    beginRow(model, f);
    ++f.row;
    f.v = f.v + f.stepV;
  }
  f.row = 0;
  f.v = 0.0;
  while (f.row < f.height) {
    f.col = 0;
    f.u = 0.0;
    while (f.col < f.width) {
      shadePixel(model, f);
      ++f.col;
      f.u = f.u + f.stepU;
    }
    ++f.row;
    f.v = f.v + f.stepV;
  }
  releaseRowCaches(model);
  return true;
}

// Shades with shadeRow in pieces of the given width instead of pixel by pixel.
inline TestImage renderByRows(RippleModel& model, const ParameterSet& p, const TestImage& src,
                              const std::vector<std::uint8_t>* mask, int piece) {
  TestImage dst = src;
  PassFrame f = frameFor(p, src, dst, mask ? mask->data() : nullptr, src.width);
  if (prepareModel(model, f) != 0) return dst;
  for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV) beginRow(model, f);
  for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV) {
    f.col = 0;
    f.u = 0.0;
    while (f.col < f.width) shadeRow(model.setup, model.tones, model.rows, f, std::min(f.width, f.col + piece));
  }
  releaseRowCaches(model);
  return dst;
}

// A lively setting: both waves visible, light off-centre, some refraction.
inline ParameterSet rippleSetting() {
  ParameterSet p{};
  p[wave1PlacementV] = 90;  p[wave1PlacementH] = 110;
  p[wave2PlacementV] = 130; p[wave2PlacementH] = 70;
  p[wave1Intensity] = 80;   p[wave2Intensity] = 55;
  p[wave1Frequency] = 40;   p[wave2Frequency] = 65;
  p[wave1Decay] = 30;       p[wave2Decay] = 45;
  p[wave1Sweep] = 20;       p[wave2Sweep] = 35;
  p[wave1Shape] = 0;        p[wave2Shape] = 1;
  p[lighting] = 35 | (15 << 7);
  p[brightness] = 60 | (10 << 9);
  p[backgroundColor] = 0x203040;
  p[viewAngle] = 40;
  p[refraction] = 60;
  p[wave1Rotate] = 50;      p[wave2Rotate] = 62;
  p[wave1Expand] = 60;      p[wave2Expand] = 40;
  p[shadowContrast] = 50;
  p[wave1Visibility] = 2;   p[wave2Visibility] = 2;
  return p;
}

}  // namespace ondamere::model::testing
