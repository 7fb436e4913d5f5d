// SPDX-License-Identifier: MIT
#include "ui/controls/colour_selector.h"

#include "platform/colour_chooser.h"
#include "platform/graphics.h"
#include "engine/filter_run.h"
#include "ui/dialog_geometry.h"
#include "ui/skin_drawing.h"
#include "ui/ui_surface.h"

namespace ondamere {
namespace {

constexpr platform::Size kPanelSize{104, 104};
constexpr std::int32_t kRowHeight = 22;

SwatchColour solid(SwatchColour c) {
  c.opacity = 255;
  return c;
}

}  // namespace

ColourSelector::ColourSelector(UiSurface& s, platform::Rect rect, std::int32_t commandNumber,
                               std::string_view statusText)
    : Control(s, statusText), swatch_(rect) {
  command = commandNumber;
}

std::int32_t ColourSelector::channelCount() const { return surface->run ? surface->run->channelCount : 0; }

// The host's colour as it is now; black without a host.
SwatchColour ColourSelector::hostColour(bool foregroundColour) const {
  if (!surface->run || !surface->run->host) return {0, 0, 0, 255};
  const Rgb c = surface->run->hostColour(foregroundColour);
  return {c[0], c[1], c[2], 255};
}

std::int32_t ColourSelector::getValue() {
  return std::int32_t((std::uint32_t(mode_) << 24) | colour_.red | (std::uint32_t(colour_.green) << 8) |
                      (std::uint32_t(colour_.blue) << 16));
}

void ColourSelector::setValue(std::int32_t a) {
  const auto bits = std::uint32_t(a);
  pickedColour_ = {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16), 255};
  mode_ = Mode((bits >> 24) & 3);
  colour_.opacity = mode_ == transparent ? 0 : 255;
  applyMode(mode_);
}

bool ColourSelector::applyMode(std::int32_t m) {
  switch (m) {
    case foreground:
    case background:
      colour_ = hostColour(m == foreground);
      mode_ = Mode(m);
      return true;
    case transparent:
      if (channelCount() == 4) {
        colour_.opacity = 0;  // red, green and blue stay what was effective before
        mode_ = transparent;
        return true;
      }
      [[fallthrough]];
    case picked:
      colour_ = solid(pickedColour_);
      mode_ = picked;
      return true;
    default:
      return false;
  }
}

void ColourSelector::drawSwatch(platform::Canvas* dc, const platform::Rect& rect, SwatchColour value,
                                std::int32_t dx, std::int32_t dy, const char* text) {
  if (text) drawText(dc, dx, dy, text);
  const platform::Rect area = rect.offset(dx, dy);
  if (channelCount() < 4 && value.opacity == 0) {
    drawText(dc, area.left, area.top, "NA");
  } else {
    const platform::Color c = platform::rgb(value.red, value.green, value.blue);
    for (std::int32_t i = 0; i < area.height(); ++i)
      for (std::int32_t j = 0; j < area.width(); ++j) {
        const platform::Color square = ((i ^ j) & 4) ? platform::rgb(255, 255, 255) : platform::rgb(192, 192, 192);
        platform::setPixel(dc, area.left + j, area.top + i, value.opacity ? c : square);
      }
  }
  outlineFrame(dc, area.left, area.top, area.right, area.bottom);
}

void ColourSelector::paint(platform::Canvas* dc) {
  if (visible) {
    drawSwatch(dc, swatch_, colour_, 0, 0, nullptr);
  } else if (surface->background) {
    tile(*surface->background, dc, swatch_.left - 2, swatch_.top - 2, swatch_.right + 2, swatch_.bottom + 2);
  }
}

std::int32_t ColourSelector::handleMouse(platform::Window*, std::uint32_t message, platform::WParam,
                                         platform::LParam lParam) {
  const bool in = inside(swatch_, lParam);
  if (message == platform::msg::mouseMove) {
    showStatus(*this, in);
    return in ? 1 : 0;
  }
  if (message != platform::msg::leftButtonDown || !in) return 0;
  choose();
  return 1;
}

void ColourSelector::choose() {
  std::int32_t r = runPopupPanel(*this, swatch_, kPanelSize, *this, -1);
  if (r == picked) {
    if (const auto rgb = pickColour()) pickedColour_ = {(*rgb)[0], (*rgb)[1], (*rgb)[2], 255};
    else r = -1;  // cancelled: the colour stays
  }
  postCommand(*this, command);
  if (applyMode(r)) repaintControl(*this);
}

// The host's picker; a host without colour services gets the platform's chooser in the dialog.
std::optional<Rgb> ColourSelector::pickColour() {
  Rgb rgb{pickedColour_.red, pickedColour_.green, pickedColour_.blue};
  if (surface->run && surface->run->hasHostColourService()) {
    platform::showNow();  // the host's picker may hold the thread: the closed panel goes first
    if (!surface->run->pickHostColour(rgb)) return std::nullopt;
    return rgb;
  }
  const auto chosen = platform::chooseColour({rgb, surface->window});
  if (!chosen) return std::nullopt;
  return Rgb{(*chosen)[0], (*chosen)[1], (*chosen)[2]};
}

void ColourSelector::paintPanel(platform::Canvas* dc) {
  const SwatchColour values[4] = {hostColour(true), hostColour(false), solid(pickedColour_), {0, 0, 0, 0}};
  for (std::int32_t k = 0; k < 4; ++k)
    drawSwatch(dc, {70, 0, 86, 16}, values[k], 5, 8 + kRowHeight * k, kColourModeNames[std::size_t(k)]);
}

std::int32_t ColourSelector::resultOfRelease(platform::LParam lParam) {
  std::int32_t r = (mousePosition(lParam).y - 6) / kRowHeight;  // truncates toward zero
  if (r < 0) r = 0;
  if (r == transparent && channelCount() != 4) r = -1;
  return r;  // 4 below the rows: no choice
}

}  // namespace ondamere
