// SPDX-License-Identifier: MIT
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace ondamere::skin {
namespace {

using platform::Image;

const char* kSansCondensed = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf";

void drawLabel(Image& sheet, int x, int y, const std::string& text) {
  const Glyphs g = renderText(kSansCondensed, 11, text.c_str());
  for (int j = 0; j < g.height; ++j)
    for (int i = 0; i < g.width; ++i) {
      const double a = g.coverage[std::size_t(j) * g.width + i];
      if (a <= 0 || !sheet.contains(x + i, y + j)) continue;
      const platform::Color u = sheet.at(x + i, y + j);
      auto m = [a](std::uint8_t v, double ink) { return std::uint8_t(std::lround(v + (ink - v) * a)); };
      sheet.at(x + i, y + j) = platform::rgb(m(platform::redOf(u), 60), m(platform::greenOf(u), 40), m(platform::blueOf(u), 24));
    }
}

}  // namespace

// Every piece twice: as it is, over the tiled paper (white left out, as the dialog draws it), and
// magnified four times over a grey checker that shows the transparent white. Pieces flow in rows.
Image contactSheet(const std::vector<Piece>& pieces, const Image& paper, const Layer& cursor) {
  struct Cell {
    std::string label;
    int w, h;
    std::function<platform::Color(int, int, bool&)> pixel;
  };
  std::vector<Cell> cells;
  for (const Piece& p : pieces)
    cells.push_back({std::to_string(p.id) + " " + p.caption, p.image.width, p.image.height,
                     [&p](int x, int y, bool& transparent) {
                       const platform::Color c = p.image.at(x, y);
                       transparent = c == platform::rgb(255, 255, 255);
                       return c;
                     }});
  const auto cursorPixels = cursor.argb();
  cells.push_back({"120 hand cursor, hot spot (13, 10)", 32, 32, [&cursorPixels](int x, int y, bool& transparent) {
                     const std::uint32_t p = cursorPixels[y * 32 + x];
                     transparent = (p >> 24) == 0;
                     const double a = (p >> 24) / 255.0;
                     auto m = [a](std::uint32_t v) { return std::uint8_t(std::lround(227 * (1 - a) + v * a)); };
                     return platform::rgb(m((p >> 16) & 255), m((p >> 8) & 255), m(p & 255));
                   }});
  const int sheetWidth = 1000, margin = 14, gap = 26;
  // Lay out: each cell is the natural image, 10 pixels, then the magnified one; a label above.
  struct Placed {
    int x, y;
  };
  std::vector<Placed> at;
  int x = margin, y = margin, rowHeight = 0;
  for (const Cell& c : cells) {
    const int w = std::max(c.w + 10 + 4 * c.w, renderText(kSansCondensed, 11, c.label.c_str()).width), h = 16 + 4 * c.h;
    if (x + w > sheetWidth - margin && x > margin) {
      x = margin;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    at.push_back({x, y});
    x += w + gap;
    rowHeight = std::max(rowHeight, h);
  }
  Image sheet(sheetWidth, y + rowHeight + margin);
  for (int j = 0; j < sheet.height; ++j)
    for (int i = 0; i < sheet.width; ++i) sheet.at(i, j) = paper.at(i % paper.width, j % paper.height);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const Cell& c = cells[k];
    const int left = at[k].x, top = at[k].y + 16;
    drawLabel(sheet, left, at[k].y, c.label);
    for (int j = 0; j < c.h; ++j)
      for (int i = 0; i < c.w; ++i) {
        bool transparent = false;
        const platform::Color colour = c.pixel(i, j, transparent);
        if (!transparent && sheet.contains(left + i, top + j)) sheet.at(left + i, top + j) = colour;
      }
    const int mx = left + c.w + 10;
    for (int j = 0; j < 4 * c.h; ++j)
      for (int i = 0; i < 4 * c.w; ++i) {
        bool transparent = false;
        platform::Color colour = c.pixel(i / 4, j / 4, transparent);
        if (transparent) colour = ((i / 4 + j / 4) % 2) ? platform::rgb(250, 250, 250) : platform::rgb(222, 222, 222);
        if (sheet.contains(mx + i, top + j)) sheet.at(mx + i, top + j) = colour;
      }
  }
  return sheet;
}

}  // namespace ondamere::skin
