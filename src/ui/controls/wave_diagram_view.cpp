// SPDX-License-Identifier: MIT
#include "ui/controls/wave_diagram_view.h"

#include <optional>
#include <vector>

#include "model/wave_field.h"
#include "engine/filter_run.h"
#include "ui/ui_surface.h"

namespace ondamere {
namespace {

// Diagram rows for setImageRows: blue, green, red, each row padded to 4 bytes.
constexpr std::size_t kRowBytes = (std::size_t(model::kDiagramWidth) * 3 + 3) & ~std::size_t(3);

}  // namespace

WaveDiagramView::WaveDiagramView(UiSurface& s, platform::Point wave1At, platform::Point wave2At) : Control(s, "") {
  inputEnabled = 0;
  diagrams_[0].at = wave1At;
  diagrams_[1].at = wave2At;
  const BorrowedCanvas reference(s);
  for (Diagram& d : diagrams_) {
    d.image = platform::createImage(reference.get(), model::kDiagramWidth, model::kDiagramHeight);
    d.dc = platform::createMemoryCanvas(reference.get());
    if (d.image && d.dc) platform::selectImage(d.dc, d.image);
  }
  if (s.run) s.run->diagrams = this;
}

WaveDiagramView::~WaveDiagramView() {
  if (surface->run && surface->run->diagrams == this) surface->run->diagrams = nullptr;
  for (Diagram& d : diagrams_) {
    platform::deleteCanvas(d.dc);
    platform::deleteImage(d.image);
  }
}

void WaveDiagramView::copyToScreen(const Diagram& d, platform::Canvas* dc) const {
  if (d.drawn && d.image && d.dc)
    platform::copyRect(dc, d.at.x, d.at.y, model::kDiagramWidth, model::kDiagramHeight, d.dc, 0, 0);
}

void WaveDiagramView::paint(platform::Canvas* dc) {
  for (const Diagram& d : diagrams_) copyToScreen(d, dc);
}

void WaveDiagramView::drawWaveDiagrams(const model::WaveField& waves) {
  const model::WaveRecord* records[2] = {&waves.wave1, &waves.wave2};
  const std::int32_t shapes[2] = {waves.shape1, waves.shape2};
  model::DiagramPixels pixels;
  std::vector<std::uint8_t> rows(kRowBytes * model::kDiagramHeight);
  std::optional<BorrowedCanvas> screen;  // taken for the first diagram that changed
  for (std::size_t w = 0; w < 2; ++w) {
    Diagram& d = diagrams_[w];
    const model::DiagramKey key = model::diagramKey(*records[w], shapes[w]);
    if (d.drawn == key) continue;
    d.drawn = key;
    model::drawWaveDiagram(*records[w], shapes[w], pixels);
    for (std::int32_t y = 0; y < model::kDiagramHeight; ++y)
      for (std::int32_t x = 0; x < model::kDiagramWidth; ++x) {
        const platform::Color c = pixels[std::size_t(y) * model::kDiagramWidth + std::size_t(x)];
        std::uint8_t* p = &rows[std::size_t(y) * kRowBytes + std::size_t(x) * 3];
        p[0] = platform::blueOf(c);
        p[1] = platform::greenOf(c);
        p[2] = platform::redOf(c);
      }
    if (d.image) platform::setImageRows(d.image, model::kDiagramWidth, model::kDiagramHeight, rows);
    if (!screen) screen.emplace(*surface);
    copyToScreen(d, screen->get());
  }
}

void drawShapeIcons(platform::Canvas* dc) {
  model::IconStripPixels strip;
  model::drawShapeIcons(strip);
  constexpr std::int32_t width = model::kIconSize * model::kIconCount;
  for (std::int32_t y = 0; y < model::kIconSize; ++y)
    for (std::int32_t x = 0; x < width; ++x) platform::setPixel(dc, x, y, strip[std::size_t(y) * width + std::size_t(x)]);
}

}  // namespace ondamere
