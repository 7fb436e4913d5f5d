// SPDX-License-Identifier: MIT
// Draws the dialog's skin: every bitmap and the hand cursor, written as 24-bit BMP files (and one
// .cur) into resources/skin/, and a contact sheet of them all as a PNG.
//
//   ondamere_skin RESOURCES_SKIN_DIR CONTACT_SHEET.png
//
// The output is the same on every run. Look at the contact sheet before committing new artwork.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>

#include "contact_sheet.h"
#include "platform/portable/bitmap_file.h"
#include "shapes.h"

namespace ondamere::skin {
namespace {

using platform::Image;

constexpr double kPi = std::numbers::pi;
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The warm orange of knobs, arrows, diamonds and pills.
constexpr Rgb kOrangeLight{255, 196, 102};
constexpr Rgb kOrange{244, 140, 36};
constexpr Rgb kOrangeDeep{214, 100, 18};
constexpr Rgb kOrangeEdge{128, 58, 12};
constexpr Rgb kDarkRed{128, 30, 26};
constexpr Rgb kGreen{36, 142, 52};
constexpr Rgb kNearWhite{255, 255, 252};

// ---- paper

// A seamless tile: smooth mottling from waves that repeat exactly over the tile, plus fine fibres
// that wrap around its edges. Deterministic: a fixed linear congruential sequence.
Image paperTile() {
  const int w = 57, h = 82;
  std::uint32_t seed = 0x2545F491u;
  auto random = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / double(1 << 24);
  };
  std::vector<double> shade(std::size_t(w) * h, 0.0);
  for (int k = 0; k < 9; ++k) {
    const int fx = 1 + int(random() * 3), fy = 1 + int(random() * 4);
    const double phase = random() * 2 * kPi, amplitude = 0.6 + random() * 0.8;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        shade[y * w + x] += amplitude * std::sin(2 * kPi * (fx * double(x) / w + fy * double(y) / h) + phase);
  }
  for (int f = 0; f < 26; ++f) {  // short fibres, lighter or darker
    double x = random() * w, y = random() * h;
    const double angle = random() * kPi, len = 4 + random() * 9;
    const double tone = random() < 0.5 ? -2.2 : 2.0;
    for (double t = 0; t < len; t += 0.5) {
      const int px = (int(std::floor(x + std::cos(angle) * t)) % w + w) % w;
      const int py = (int(std::floor(y + std::sin(angle) * t)) % h + h) % h;
      shade[py * w + px] += tone * 0.5;
    }
  }
  for (auto& s : shade) s += (random() - 0.5) * 1.6;  // grain
  Image tile(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double s = shade[y * w + x];
      auto c = [&](double base, double weight) {
        return std::uint8_t(std::clamp(std::lround(base + s * weight), 0L, 254L));
      };
      tile.at(x, y) = platform::rgb(c(227, 1.0), c(217, 1.0), c(203, 1.15));
    }
  return tile;
}

// ---- small parts

Image knob() {
  Layer l(9, 9);
  const Shape square = box(0, 0, 9, 9, 1.6);
  l.fill(square, solid(kOrangeEdge));
  l.fill(box(1, 1, 8, 8, 1.0), [](Vec p) { return mix(kOrangeLight, kOrangeDeep, std::clamp((p.x + p.y - 2) / 12, 0.0, 1.0)); });
  l.fill(box(2, 2, 4.5, 3.2, 0.6), solid({255, 236, 190}), 0.7);
  return l.flatten(kPaper);
}

Image progressSegment() {
  Layer l(12, 5);
  l.fill(box(0, 0, 11, 5, 1.0), solid({120, 50, 10}));
  l.fill(box(1, 1, 10, 4, 0.4), vertical({255, 200, 110}, {236, 112, 20}, 1, 4));
  return l.flatten(kPaper);
}

// Frames of `count` squares of `side` pixels, side by side, each drawn by `frame`.
template <typename Draw>
Image strip(int count, int side, Draw frame) {
  Image out(count * side, side, platform::rgb(255, 255, 255));
  for (int i = 0; i < count; ++i) {
    Image one = frame(i);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) out.at(i * side + x, y) = one.at(x, y);
  }
  return out;
}

Image checkBox(int frame) {
  const bool pressed = frame % 2 == 1, ticked = frame >= 2;
  Layer l(13, 13);
  l.fill(box(0, 0, 13, 13, 2.2), solid(kDarkRed));
  l.fill(box(1.2, 1.2, 11.8, 11.8, 1.4), vertical(pressed ? Rgb{214, 202, 186} : Rgb{255, 251, 243},
                                                    pressed ? Rgb{196, 182, 164} : Rgb{236, 228, 214}, 1, 12));
  if (ticked) l.fill(polyline({{3.2, 6.6}, {5.6, 9.2}, {10.0, 3.4}}, 1.05), solid(pressed ? Rgb{24, 112, 36} : kGreen));
  return l.flatten(kPaper);
}

// The spirality curves, drawn as sampled parametric lines inside a 13 x 13 frame.
std::vector<Vec> spiralPoints(bool mirrored) {
  std::vector<Vec> points;
  for (double t = 0; t <= 2.6 * kPi; t += 0.08) {
    const double r = 0.55 + t * 0.56;
    const double a = mirrored ? -t : t;
    points.push_back({6.5 + r * std::cos(a - kPi / 2), 6.5 + r * std::sin(a - kPi / 2)});
  }
  return points;
}

Image spiralityFrame(int frame) {
  const bool pressed = frame % 2 == 1;
  Layer l(13, 13);
  l.fill(box(0, 0, 13, 13, 1.6), solid(kDarkRed));
  l.fill(box(1.2, 1.2, 11.8, 11.8, 0.9), solid(pressed ? Rgb{184, 184, 186} : Rgb{226, 226, 228}));
  const Rgb ink = pressed ? Rgb{20, 110, 34} : kGreen;
  const int motif = (frame + 1) / 2;  // 0 empty, 1 Z, 2 spiral, 3 mirrored spiral, 4 S, 5 empty
  std::vector<Vec> curve;
  if (motif == 1) {  // Z with softened corners
    curve = {{3.2, 3.6}, {8.6, 3.6}, {9.6, 4.3}, {3.6, 8.9}, {4.4, 9.4}, {9.8, 9.4}};
  } else if (motif == 4) {  // S
    for (double t = 0; t <= 1.0001; t += 0.04) curve.push_back({6.5 - 3.0 * std::sin(2 * kPi * t), 3.0 + 7.0 * t});
  } else if (motif == 2 || motif == 3) {
    curve = spiralPoints(motif == 3);
  }
  if (!curve.empty()) l.fill(polyline(curve, 0.72), solid(ink));
  return l.flatten(kPaper);
}

Image eyeFrame(int frame) {
  const bool pressed = frame % 2 == 1, open = frame >= 2;
  const double o = pressed ? 1 : 0;  // the pressed look sits one pixel lower and to the right
  Layer l(16, 16);
  // Almond outline: the intersection of two discs.
  const Shape almond = [o](Vec p) {
    const double upper = length(p - Vec{7.5 + o, 13.6 + o}) - 9.0;
    const double lower = length(p - Vec{7.5 + o, 1.4 + o}) - 9.0;
    return std::max(upper, lower);
  };
  l.fill(grow(almond, 0.9), solid(pressed ? Rgb{20, 20, 20} : Rgb{46, 40, 36}));
  l.fill(almond, solid(pressed ? Rgb{226, 222, 214} : Rgb{250, 248, 242}));
  l.fill(circle({7.5 + o, 7.5 + o}, 2.7), radial({120, 170, 220}, {40, 84, 150}, {7.0 + o, 7.0 + o}, 3.0));
  l.fill(circle({7.5 + o, 7.5 + o}, 1.2), solid({12, 12, 16}));
  l.fill(circle({6.6 + o, 6.6 + o}, 0.55), solid(kNearWhite), 0.9);
  if (!open) {
    const Rgb red = pressed ? Rgb{170, 20, 20} : Rgb{214, 34, 30};
    l.fill(capsule({2.0 + o, 3.0 + o}, {12.0 + o, 13.0 + o}, 0.85), solid(red));
    l.fill(capsule({4.0 + o, 1.6 + o}, {14.0 + o, 11.6 + o}, 0.85), solid(red));
  }
  return l.flatten(kPaper);
}

// ---- buttons

// A glossy disc with a soft shadow; `symbol` is painted on top in near-white.
Image disc(int width, int height, Rgb light, Rgb dark, Rgb edge, const Shape& symbol) {
  Layer l(width, height);
  const double r = (std::min(width, height) - 3.0) / 2;
  const Vec c{r + 0.5, r + 0.5};
  const Shape body = circle(c, r);
  l.shadow(body, 1.3, 1.6, 2.2, 0.45);
  l.fill(body, solid(edge));
  l.fill(circle(c, r - 1.1), radial(light, dark, {c.x - r * 0.35, c.y - r * 0.45}, r * 1.45));
  // A soft highlight in the upper half.
  l.fill([=](Vec p) { return length(Vec{(p.x - c.x) / 1.25, p.y - (c.y - r * 0.42)}) - r * 0.48; }, solid({255, 255, 255}),
         0.22);
  l.fill(moved(symbol, 0.6, 0.8), solid(dark), 0.45);  // a faint engraving under the symbol
  l.fill(symbol, solid(kNearWhite));
  return l.flatten(kPaper);
}

Image okButton() {
  const Shape tick = polyline({{10.0, 17.8}, {15.0, 23.2}, {25.0, 11.2}}, 2.1);
  return disc(37, 37, {140, 214, 120}, {34, 128, 48}, {22, 84, 30}, tick);
}

Image cancelButton() {
  const Vec c{17.5, 17.5};
  const Shape cross = unite({capsule({c.x - 6.2, c.y - 6.2}, {c.x + 6.2, c.y + 6.2}, 2.0),
                             capsule({c.x - 6.2, c.y + 6.2}, {c.x + 6.2, c.y - 6.2}, 2.0)});
  return disc(38, 37, {242, 128, 104}, {176, 36, 30}, {110, 20, 18}, cross);
}

Image helpButton() {
  // The question mark: a hook of a ring, a stem and a dot.
  const Vec c{10.5, 8.2};
  const Shape hook = [c](Vec p) {
    const Vec d = p - c;
    const double ring = std::abs(length(d) - 3.4) - 1.25;
    const double angle = std::atan2(d.y, d.x);  // keep from the left side over the top to the lower right
    const bool kept = !(angle > 0.9 && angle < 2.9);
    return kept ? ring : 1e3;
  };
  const Shape stem = capsule({11.4, 11.8}, {10.5, 13.6}, 1.25);
  const Shape dot = circle({10.5, 16.9}, 1.4);
  return disc(24, 24, {130, 184, 240}, {30, 84, 170}, {18, 50, 112}, unite({hook, stem, dot}));
}

// The undo arrow: a hook from the right bending back to an arrowhead that points left.
Shape undoShape() {
  std::vector<Vec> arc;
  for (double t = -kPi / 2; t <= kPi / 2 + 1e-9; t += kPi / 24) arc.push_back({15.5 + 5.0 * std::cos(t), 9.5 + 5.0 * std::sin(t)});
  std::vector<Vec> path{{8.0, 4.5}};
  path.insert(path.end(), arc.begin(), arc.end());
  path.push_back({11.0, 14.5});
  return unite({polyline(path, 1.7), polygon({{1.2, 4.5}, {9.0, -0.4}, {9.0, 9.4}})});
}

Image arrow(bool forward) {
  Layer l(25, 17);
  Shape shape = undoShape();
  if (forward) shape = [shape](Vec p) { return shape({25 - p.x, p.y}); };
  l.shadow(shape, 0.8, 1.0, 1.5, 0.35);
  l.fill(grow(shape, 1.0), solid(kOrangeEdge));
  l.fill(shape, vertical(kOrangeLight, kOrangeDeep, 0, 16));
  return l.flatten(kPaper);
}

// A die-like diamond: `dots` holds the dots' centres relative to its centre, in pixels.
Image diamond(int size, const std::vector<Vec>& dots, double dotRadius) {
  Layer l(size, size);
  const double c = size / 2.0 - 0.3, r = size / 2.0 - 1.6;
  const Shape body = [=](Vec p) { return (std::abs(p.x - c) + std::abs(p.y - c) - r) / std::numbers::sqrt2 + 0.6; };
  const Shape rounded = grow(body, 0.0);
  l.shadow(rounded, 0.9, 1.1, 1.6, 0.35);
  l.fill(grow(rounded, 1.0), solid(kOrangeEdge));
  l.fill(rounded, radial(kOrangeLight, kOrangeDeep, {c - r * 0.3, c - r * 0.45}, r * 1.2));
  for (const Vec& d : dots) {
    l.fill(circle({c + d.x + 0.3, c + d.y + 0.4}, dotRadius), solid({255, 230, 190}), 0.7);
    l.fill(circle({c + d.x, c + d.y}, dotRadius), solid({92, 38, 8}));
  }
  return l.flatten(kPaper);
}

// An orange pill with its word in black.
Image pill(int width, const char* word) {
  const int height = 20;
  Layer l(width, height);
  const Shape body = box(0.5, 0.5, width - 1.5, height - 1.5, (height - 2) / 2.0);
  l.shadow(body, 0.8, 1.0, 1.4, 0.35);
  l.fill(body, solid(kOrangeEdge));
  l.fill(grow(body, -1.0), vertical(kOrangeLight, kOrangeDeep, 1, height - 2));
  l.fill(box(4, 2, width - 5, 7.5, 3.0), solid({255, 255, 255}), 0.18);
  const Glyphs text = renderText(kBold, 10.5, word);
  l.fillGlyphs(text, (width - 1 - text.width) / 2, (height - 1 - text.height) / 2, solid({26, 14, 6}));
  return l.flatten(kPaper);
}

// ---- the hand cursor: white with a black edge, the tip of the index finger at (13, 10)

Layer handCursor() {
  Layer l(32, 32);
  const Shape hand = unite({
      capsule({13.5, 12.0}, {13.5, 21.0}, 2.0),   // index finger
      capsule({17.4, 17.2}, {17.4, 21.0}, 1.9),   // middle finger
      capsule({21.2, 18.0}, {21.2, 22.0}, 1.9),   // ring finger
      capsule({24.8, 19.2}, {24.8, 22.6}, 1.7),   // little finger
      box(11.5, 19.5, 26.5, 28.5, 3.5),           // palm
      capsule({8.6, 20.6}, {12.4, 25.0}, 1.9),    // thumb
  });
  l.fill(grow(hand, 1.0), solid({0, 0, 0}));
  l.fill(hand, solid({255, 255, 255}));
  // Knuckle lines.
  for (double x : {15.5, 19.3, 23.0}) l.fill(capsule({x, 21.5}, {x, 23.0}, 0.35), solid({0, 0, 0}), 0.8);
  return l;
}

std::vector<std::uint8_t> encodeCursor(const Layer& layer, int hotX, int hotY) {
  const int w = layer.width(), h = layer.height();
  const auto argb = layer.argb();
  std::vector<std::uint8_t> out;
  auto put16 = [&](std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
  };
  auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const std::uint32_t maskStride = ((w + 31) / 32) * 4;
  const std::uint32_t imageSize = 40 + w * h * 4 + maskStride * h;
  put16(0);
  put16(2);  // cursor
  put16(1);
  out.push_back(std::uint8_t(w));
  out.push_back(std::uint8_t(h));
  out.push_back(0);
  out.push_back(0);
  put16(std::uint32_t(hotX));
  put16(std::uint32_t(hotY));
  put32(imageSize);
  put32(22);
  put32(40);
  put32(std::uint32_t(w));
  put32(std::uint32_t(h * 2));
  put16(1);
  put16(32);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = argb[y * w + x];
      out.push_back(std::uint8_t(p));
      out.push_back(std::uint8_t(p >> 8));
      out.push_back(std::uint8_t(p >> 16));
      out.push_back(std::uint8_t(p >> 24));
    }
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(maskStride, 0);
    for (int x = 0; x < w; ++x)
      if ((argb[y * w + x] >> 24) < 128) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// ---- output

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace
}  // namespace ondamere::skin

int main(int argc, char** argv) {
  using namespace ondamere::skin;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RESOURCES_SKIN_DIR CONTACT_SHEET.png\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const Image paper = paperTile();
  std::vector<Piece> pieces;
  pieces.push_back({117, "paper tile", paper});
  pieces.push_back({121, "knob", knob()});
  pieces.push_back({128, "check box", strip(4, 13, checkBox)});
  pieces.push_back({131, "progress segment", progressSegment()});
  pieces.push_back({200, "undo", arrow(false)});
  pieces.push_back({201, "redo", arrow(true)});
  pieces.push_back({202, "OK", okButton()});
  pieces.push_back({235, "Cancel", cancelButton()});
  pieces.push_back({211, "random settings", diamond(25, {{0, 0}, {0, -6.4}, {0, 6.4}, {-6.4, 0}, {6.4, 0}}, 1.55)});
  pieces.push_back({212, "variations", diamond(19, {{0, -4.3}, {0, 0}, {0, 4.3}}, 1.3)});
  pieces.push_back({215, "help", helpButton()});
  pieces.push_back({216, "spirality", strip(10, 13, spiralityFrame)});
  pieces.push_back({217, "visibility", strip(4, 16, eyeFrame)});
  pieces.push_back({203, "Cancel pill", pill(58, "Cancel")});
  pieces.push_back({204, "Delete pill", pill(56, "Delete")});
  pieces.push_back({205, "Save pill", pill(47, "Save")});
  bool ok = true;
  for (const Piece& p : pieces) ok &= writeFile(dir + "/" + std::to_string(p.id) + ".bmp", ondamere::platform::encodeBmp(p.image));
  const Layer cursor = handCursor();
  ok &= writeFile(dir + "/120.cur", encodeCursor(cursor, 13, 10));
  ok &= ondamere::platform::writePng(argv[2], contactSheet(pieces, paper, cursor));
  if (!ok) std::fprintf(stderr, "ondamere_skin: could not write every file\n");
  return ok ? 0 : 1;
}
