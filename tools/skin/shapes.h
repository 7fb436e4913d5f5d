// SPDX-License-Identifier: MIT
#pragma once
// A small drawing kit for the skin artwork: shapes as signed distances (negative inside, in pixels),
// painted with one pixel of anti-aliasing into a layer of straight-alpha colour, which is finally
// laid over the dialog's paper colour. What no shape touches stays pure white: the transparent
// colour of skin images.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/portable/graphics_types.h"

namespace ondamere::skin {

struct Vec {
  double x = 0, y = 0;
};
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec a) { return std::sqrt(dot(a, a)); }

using Shape = std::function<double(Vec)>;

struct Rgb {
  double r = 0, g = 0, b = 0;
};
inline Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
using Paint = std::function<Rgb(Vec)>;
inline Paint solid(Rgb c) {
  return [c](Vec) { return c; };
}
// From `from` at `top` to `to` at `bottom`, along y.
inline Paint vertical(Rgb from, Rgb to, double top, double bottom) {
  return [=](Vec p) { return mix(from, to, std::clamp((p.y - top) / (bottom - top), 0.0, 1.0)); };
}
// From `inner` at `centre` to `outer` at distance `radius`.
inline Paint radial(Rgb inner, Rgb outer, Vec centre, double radius) {
  return [=](Vec p) { return mix(inner, outer, std::clamp(length(p - centre) / radius, 0.0, 1.0)); };
}

Shape circle(Vec centre, double radius);
Shape box(double left, double top, double right, double bottom, double cornerRadius = 0);
Shape capsule(Vec a, Vec b, double radius);  // a thick line with round ends
Shape polygon(std::vector<Vec> points);
Shape polyline(std::vector<Vec> points, double radius);
Shape unite(std::vector<Shape> shapes);
Shape subtract(Shape from, Shape cut);
Shape grow(Shape shape, double by);
Shape moved(Shape shape, double dx, double dy);

// A glyph outline of a DejaVu face, as coverage (the text is drawn as an image, not a shape).
struct Glyphs {
  int width = 0, height = 0;
  std::vector<double> coverage;
};
Glyphs renderText(const char* faceFile, double pixelsPerEm, const char* text);

class Layer {
 public:
  Layer(int width, int height) : width_(width), height_(height), colour_(std::size_t(width) * height), alpha_(colour_.size()) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // Paints `paint` where `shape` is, with `opacity`.
  void fill(const Shape& shape, const Paint& paint, double opacity = 1.0);
  // Paints `paint` with the glyphs' coverage, their top-left corner at (x, y).
  void fillGlyphs(const Glyphs& glyphs, int x, int y, const Paint& paint);
  // A soft shadow of `shape`, moved by (dx, dy), blurred over `softness` pixels.
  void shadow(const Shape& shape, double dx, double dy, double softness, double opacity);
  // The image over `under`; untouched pixels pure white, touched ones never pure white.
  platform::Image flatten(Rgb under) const;
  // Straight alpha for cursors: 0xAARRGGBB.
  std::vector<std::uint32_t> argb() const;

 private:
  void blend(int x, int y, Rgb c, double a);
  int width_, height_;
  std::vector<Rgb> colour_;
  std::vector<double> alpha_;
};

inline constexpr Rgb kPaper{227, 217, 203};

}  // namespace ondamere::skin
