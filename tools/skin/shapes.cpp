// SPDX-License-Identifier: MIT
#include "shapes.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace ondamere::skin {

Shape circle(Vec c, double r) {
  return [=](Vec p) { return length(p - c) - r; };
}

Shape box(double left, double top, double right, double bottom, double radius) {
  const Vec centre{(left + right) / 2, (top + bottom) / 2};
  const Vec half{(right - left) / 2 - radius, (bottom - top) / 2 - radius};
  return [=](Vec p) {
    const Vec q{std::abs(p.x - centre.x) - half.x, std::abs(p.y - centre.y) - half.y};
    const Vec outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
    return length(outside) + std::min(std::max(q.x, q.y), 0.0) - radius;
  };
}

namespace {
double segmentDistance(Vec p, Vec a, Vec b) {
  const Vec ab = b - a;
  const double t = dot(ab, ab) > 0 ? std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0) : 0.0;
  return length(p - (a + ab * t));
}
}  // namespace

Shape capsule(Vec a, Vec b, double r) {
  return [=](Vec p) { return segmentDistance(p, a, b) - r; };
}

Shape polygon(std::vector<Vec> v) {
  return [v](Vec p) {
    double d = 1e9;
    bool in = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      d = std::min(d, segmentDistance(p, v[j], v[i]));
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        in = !in;
    }
    return in ? -d : d;
  };
}

Shape polyline(std::vector<Vec> v, double r) {
  return [v, r](Vec p) {
    double d = 1e9;
    for (std::size_t i = 1; i < v.size(); ++i) d = std::min(d, segmentDistance(p, v[i - 1], v[i]));
    return d - r;
  };
}

Shape unite(std::vector<Shape> shapes) {
  return [shapes](Vec p) {
    double d = 1e9;
    for (const Shape& s : shapes) d = std::min(d, s(p));
    return d;
  };
}

Shape subtract(Shape from, Shape cut) {
  return [=](Vec p) { return std::max(from(p), -cut(p)); };
}

Shape grow(Shape shape, double by) {
  return [=](Vec p) { return shape(p) - by; };
}

Shape moved(Shape shape, double dx, double dy) {
  return [=](Vec p) { return shape({p.x - dx, p.y - dy}); };
}

Glyphs renderText(const char* faceFile, double pixelsPerEm, const char* text) {
  Glyphs out;
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0) return out;
  if (FT_New_Face(library, faceFile, 0, &face) != 0) {
    FT_Done_FreeType(library);
    return out;
  }
  FT_Set_Char_Size(face, 0, FT_F26Dot6(pixelsPerEm * 64), 72, 72);
  const int ascent = int(std::ceil(face->size->metrics.ascender / 64.0));
  const int descent = int(std::ceil(-face->size->metrics.descender / 64.0));
  int pen = 0;
  struct Placed {
    int x, y, w, h, pitch;
    std::vector<unsigned char> bits;
  };
  std::vector<Placed> placed;
  for (const char* c = text; *c; ++c) {
    if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(*c)), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    Placed p{pen + g->bitmap_left, ascent - g->bitmap_top, int(g->bitmap.width), int(g->bitmap.rows), g->bitmap.pitch, {}};
    p.bits.assign(g->bitmap.buffer, g->bitmap.buffer + std::size_t(g->bitmap.rows) * std::abs(g->bitmap.pitch));
    placed.push_back(std::move(p));
    pen += int((g->advance.x + 32) >> 6);
  }
  out.width = pen;
  out.height = ascent + descent;
  out.coverage.assign(std::size_t(out.width) * out.height, 0.0);
  for (const Placed& p : placed)
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const int ox = p.x + x, oy = p.y + y;
        if (ox < 0 || oy < 0 || ox >= out.width || oy >= out.height) continue;
        double& c = out.coverage[std::size_t(oy) * out.width + ox];
        c = std::min(1.0, c + p.bits[std::size_t(y) * p.pitch + x] / 255.0);
      }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return out;
}

void Layer::blend(int x, int y, Rgb c, double a) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0) return;
  const std::size_t i = std::size_t(y) * width_ + x;
  const double under = alpha_[i];
  const double out = a + under * (1 - a);
  const Rgb& u = colour_[i];
  colour_[i] = {(c.r * a + u.r * under * (1 - a)) / out, (c.g * a + u.g * under * (1 - a)) / out,
                (c.b * a + u.b * under * (1 - a)) / out};
  alpha_[i] = out;
}

void Layer::fill(const Shape& shape, const Paint& paint, double opacity) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Vec p{x + 0.5, y + 0.5};
      const double coverage = std::clamp(0.5 - shape(p), 0.0, 1.0);
      if (coverage > 0) blend(x, y, paint(p), coverage * opacity);
    }
}

void Layer::fillGlyphs(const Glyphs& glyphs, int x0, int y0, const Paint& paint) {
  for (int y = 0; y < glyphs.height; ++y)
    for (int x = 0; x < glyphs.width; ++x) {
      const double c = glyphs.coverage[std::size_t(y) * glyphs.width + x];
      if (c > 0) blend(x0 + x, y0 + y, paint({x0 + x + 0.5, y0 + y + 0.5}), c);
    }
}

void Layer::shadow(const Shape& shape, double dx, double dy, double softness, double opacity) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const double d = shape({x + 0.5 - dx, y + 0.5 - dy});
      const double a = std::clamp(0.5 - d / softness, 0.0, 1.0);
      if (a > 0) blend(x, y, {60, 40, 20}, a * a * opacity);
    }
}

platform::Image Layer::flatten(Rgb under) const {
  platform::Image image(width_, height_, platform::rgb(255, 255, 255));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const std::size_t i = std::size_t(y) * width_ + x;
      const double a = alpha_[i];
      if (a < 1.0 / 255) continue;
      const Rgb c = mix(under, colour_[i], a);
      auto channel = [](double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
      std::uint8_t r = channel(c.r), g = channel(c.g), b = channel(c.b);
      if (r == 255 && g == 255 && b == 255) b = 254;  // drawn white must not read as transparent
      image.at(x, y) = platform::rgb(r, g, b);
    }
  return image;
}

std::vector<std::uint32_t> Layer::argb() const {
  std::vector<std::uint32_t> out(colour_.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto channel = [](double v) { return std::uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
    out[i] = (channel(alpha_[i] * 255) << 24) | (channel(colour_[i].r) << 16) | (channel(colour_[i].g) << 8) |
             channel(colour_[i].b);
  }
  return out;
}

}  // namespace ondamere::skin
