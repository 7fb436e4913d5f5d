// SPDX-License-Identifier: MIT
// Draws the desktop icon: water in a rounded tile, ripples spreading in perspective, the light as
// an orange disc. One description gives both the scalable SVG and the PNG sizes of the icon theme.
//
//   ondamere_icon RESOURCES_DESKTOP_DIR
//
// writes ondamere.svg and icons/SIZExSIZE/ondamere.png; the output is the same on every run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/portable/bitmap_file.h"
#include "shapes.h"

namespace ondamere::skin {
namespace {

// The artwork on a 256-unit square.
constexpr double kSide = 256;
constexpr double kTileInset = 12, kTileCorner = 44;
constexpr Rgb kWaterTop{20, 96, 122}, kWaterBottom{78, 184, 190};
constexpr Rgb kFoam{236, 250, 248};
constexpr Rgb kLight{255, 176, 72};

struct Ring {
  double cx, cy, rx, ry, width, opacity;
};
constexpr Ring kRings[] = {
    {128, 170, 30, 11, 9, 0.95}, {128, 170, 62, 23, 8, 0.7}, {128, 170, 96, 36, 7, 0.45}};
constexpr Vec kLightCentre{178, 74};
constexpr double kLightRadius = 26;

std::string hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", int(c.r), int(c.g), int(c.b));
  return text;
}

std::string svg() {
  std::ostringstream s;
  const double tile = kSide - 2 * kTileInset;
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
    << "  <defs>\n    <linearGradient id=\"water\" x1=\"0\" y1=\"" << kTileInset << "\" x2=\"0\" y2=\""
    << kSide - kTileInset << "\" gradientUnits=\"userSpaceOnUse\">\n"
    << "      <stop offset=\"0\" stop-color=\"" << hex(kWaterTop) << "\"/>\n"
    << "      <stop offset=\"1\" stop-color=\"" << hex(kWaterBottom) << "\"/>\n"
    << "    </linearGradient>\n  </defs>\n"
    << "  <rect x=\"" << kTileInset << "\" y=\"" << kTileInset << "\" width=\"" << tile << "\" height=\"" << tile
    << "\" rx=\"" << kTileCorner << "\" fill=\"url(#water)\"/>\n"
    << "  <circle cx=\"" << kLightCentre.x << "\" cy=\"" << kLightCentre.y << "\" r=\"" << kLightRadius
    << "\" fill=\"" << hex(kLight) << "\"/>\n";
  for (const Ring& r : kRings)
    s << "  <ellipse cx=\"" << r.cx << "\" cy=\"" << r.cy << "\" rx=\"" << r.rx << "\" ry=\"" << r.ry
      << "\" fill=\"none\" stroke=\"" << hex(kFoam) << "\" stroke-width=\"" << r.width << "\" stroke-opacity=\""
      << r.opacity << "\"/>\n";
  s << "</svg>\n";
  return s.str();
}

// An ellipse's outline of the given width, as a signed distance (first order).
Shape ellipseRing(const Ring& r, double scale) {
  return [=](Vec p) {
    const double qx = (p.x - r.cx * scale) / (r.rx * scale), qy = (p.y - r.cy * scale) / (r.ry * scale);
    const double q = std::sqrt(qx * qx + qy * qy);
    const double gx = qx / (r.rx * scale), gy = qy / (r.ry * scale);
    const double gradient = q > 0 ? std::sqrt(gx * gx + gy * gy) / q : 1.0 / (r.rx * scale);
    return std::abs((q - 1) / gradient) - r.width * scale / 2;
  };
}

Layer raster(int size) {
  const double k = size / kSide;
  Layer layer(size, size);
  layer.fill(box(kTileInset * k, kTileInset * k, (kSide - kTileInset) * k, (kSide - kTileInset) * k, kTileCorner * k),
             vertical(kWaterTop, kWaterBottom, kTileInset * k, (kSide - kTileInset) * k));
  layer.fill(circle(kLightCentre * k, kLightRadius * k), solid(kLight));
  for (const Ring& r : kRings) layer.fill(ellipseRing(r, k), solid(kFoam), r.opacity);
  return layer;
}

}  // namespace
}  // namespace ondamere::skin

int main(int argc, char** argv) {
  using namespace ondamere::skin;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s RESOURCES_DESKTOP_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = bool(std::ofstream(dir + "/ondamere.svg", std::ios::binary) << svg());
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string folder = dir + "/icons/" + std::to_string(size) + "x" + std::to_string(size);
    std::filesystem::create_directories(folder);
    ok &= ondamere::platform::writeRgbaPng(folder + "/ondamere.png", size, size, raster(size).argb());
  }
  if (!ok) std::fprintf(stderr, "ondamere_icon: could not write every file\n");
  return ok ? 0 : 1;
}
