// SPDX-License-Identifier: MIT
#include "ui/controls/preview_window.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <span>

#include "engine/area_reduction.h"
#include "engine/filter_run.h"
#include "engine/render_engine.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "ui/skin_drawing.h"
#include "ui/ui_surface.h"

namespace ondamere {
namespace {

constexpr std::string_view kTransferText = "DATA TRANSFER ... PLEASE WAIT";

std::unique_ptr<std::uint8_t[]> zeroedBytes(std::size_t n) {
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[n]());
}

}  // namespace

PreviewWindow::PreviewWindow(UiSurface& s, platform::Rect areaRect, platform::Rect meter, std::int32_t number)
    : Control(s, ""), area(areaRect), meterRect(meter) {
  command = number;
  displayWidth = (area.right - area.left) & 0xFFC;
  area.right = area.left + displayWidth;
  displayHeight = (area.bottom - area.top) & 0xFFC;
  area.bottom = area.top + displayHeight;

  {
    const BorrowedCanvas reference(s);
    displayImage_ = platform::createImage(reference.get(), displayWidth, displayHeight);
    displayDC_ = platform::createMemoryCanvas(reference.get());
  }
  if (!displayImage_ || !displayDC_) suspended = true;
  else platform::selectImage(displayDC_, displayImage_);

  inputEnabled = 0;
  FilterRun* run = s.run;
  if (!run || !run->host) {  // nothing to show; the main dialog always has both
    suspended = true;
    if (run) run->preview = this;
    return;
  }
  const HostPicture host = run->hostPicture();
  channelCount_ = run->channelCount;
  if (channelCount_ < 3 || channelCount_ > 4) suspended = true;
  const std::size_t pixels = std::size_t(displayWidth) * std::size_t(displayHeight);
  sourceBuffer_ = zeroedBytes(pixels * std::size_t(channelCount_));
  outputBuffer_ = zeroedBytes(pixels * std::size_t(channelCount_));
  if (host.haveMask) maskBuffer_ = zeroedBytes(pixels);
  if (!sourceBuffer_ || !outputBuffer_ || (host.haveMask && !maskBuffer_)) suspended = true;
  source = sourceBuffer_.get();
  output = outputBuffer_.get();
  mask = maskBuffer_.get();
  run->preview = this;

  // The scale makes the longer side 500 or 499; a wrong scale must still fit the area.
  imageWidth = std::min(reducedSide(host.width, run->previewScale), displayWidth);
  imageHeight = std::min(reducedSide(host.height, run->previewScale), displayHeight);
}

PreviewWindow::~PreviewWindow() {
  FilterRun* run = surface->run;
  if (run && run->preview == this) run->preview = nullptr;
  platform::deleteCanvas(displayDC_);
  platform::deleteImage(displayImage_);
}

void PreviewWindow::forceRedraw() {
  forceRender = true;
  platform::postMessage(surface->window, platform::msg::paint, 0, 0);
}

void PreviewWindow::transferHostImage() {
  const FilterRun& run = *surface->run;
  const HostPicture host = run.hostPicture();
  const float scale = run.previewScale;
  const PlaneLayout in{host.width, host.height, host.rowBytes, channelCount_};
  const PlaneLayout out{imageWidth, imageHeight, displayWidth * channelCount_, channelCount_};
  if (host.pixels) reduceArea(host.pixels, in, sourceBuffer_.get(), out, channelCount_, scale);
  if (host.haveMask && host.mask) {
    const PlaneLayout maskIn{host.width, host.height, host.maskRowBytes, 1};
    const PlaneLayout maskOut{imageWidth, imageHeight, displayWidth, 1};
    reduceArea(host.mask, maskIn, maskBuffer_.get(), maskOut, 1, scale);
  }
}

void PreviewWindow::convertForDisplay() {
  convertPreviewOutput(outputBuffer_.get(), channelCount_, displayWidth, displayHeight, imageWidth, imageHeight);
  const std::size_t bytes = std::size_t(displayWidth) * std::size_t(displayHeight) * 3;
  platform::setImageRows(displayImage_, displayWidth, displayHeight, std::span(outputBuffer_.get(), bytes));
}

void PreviewWindow::paint(platform::Canvas* dc) {
  if (suspended) return;
  outlineFrame(dc, area.left, area.top, area.right, area.bottom);
  RenderEngine* engine = surface->run->engine;
  if (!sourceLoaded) {
    drawText(dc, area.left + 20, area.top + 20, kTransferText);
    transferHostImage();
    if (engine) engine->renderPass();
    sourceLoaded = true;
  }
  if (forceRender && engine) engine->renderPass();
  forceRender = false;
  // While a pass writes into the output (a paint from a popup's loop during it), the display
  // image keeps the last finished picture.
  if (!displayReady && !rendering) {
    convertForDisplay();
    displayReady = true;
  }
  platform::copyRect(dc, area.left, area.top, displayWidth, displayHeight, displayDC_, 0, 0);
  if (renderStart != 0) {
    const std::uint32_t t = (platform::tickCount() - renderStart) & 0x3FFF;
    char text[16];
    std::snprintf(text, sizeof text, "%.4i ", static_cast<int>(t));  // at least four digits, then a space
    platform::drawRectangle(dc, meterRect);
    drawText(dc, meterRect.left + 2, meterRect.top + 1, text);
    renderStart = 0;
  }
}

void convertPreviewOutput(std::uint8_t* output, std::int32_t channels, std::int32_t displayWidth,
                          std::int32_t displayHeight, std::int32_t imageWidth, std::int32_t imageHeight) {
  std::uint8_t* display = output;
  const std::uint8_t* pixel = output;
  for (std::int32_t r = 0; r < displayHeight; ++r)
    for (std::int32_t c = 0; c < displayWidth; ++c, display += 3, pixel += channels) {
      if (r >= imageHeight || c >= imageWidth) {
        display[0] = kPaperBlue;
        display[1] = kPaperGreen;
        display[2] = kPaperRed;
      } else if (channels == 3) {
        const std::uint8_t red = pixel[0];
        display[0] = pixel[2];
        display[2] = red;
      } else {
        // Walking upwards, the 3 bytes written never reach a source pixel still to be read.
        const int square = ((r ^ c) & 4) ? 255 : 192;
        const int a = pixel[3];
        const int k = (255 - a) * square;
        const int red = pixel[0], green = pixel[1], blue = pixel[2];
        display[0] = std::uint8_t((blue * a + k) / 255);
        display[1] = std::uint8_t((green * a + k) / 255);
        display[2] = std::uint8_t((red * a + k) / 255);
      }
    }
}

}  // namespace ondamere
