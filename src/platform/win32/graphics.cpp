// SPDX-License-Identifier: MIT
// Canvases and images of the Windows build: device contexts and bitmaps, one GDI call each.
// Implements: windowCanvas, releaseCanvas, createMemoryCanvas, deleteCanvas, createImage,
// loadBitmap, deleteImage, imageSize, selectImage, setImageRows, getPixel, setPixel, copyRect,
// drawRectangle, setTextColor, setBackgroundMode.
#include "platform/win32/handles.h"

namespace ondamere::platform {
namespace {
constexpr std::int32_t kMaxImageSide = 16384;

// A top-down 24-bit header of the given size, as the dialogs' images are described.
BITMAPINFO topDownHeader(std::int32_t width, std::int32_t height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}
}  // namespace

Canvas* windowCanvas(Window* window) { return canvasOf(GetDC(hwnd(window))); }

void releaseCanvas(Window* window, Canvas* canvas) {
  if (canvas) ReleaseDC(hwnd(window), hdc(canvas));
}

Canvas* createMemoryCanvas(Canvas* reference) { return canvasOf(CreateCompatibleDC(hdc(reference))); }

void deleteCanvas(Canvas* canvas) {
  if (canvas) DeleteDC(hdc(canvas));
}

Image* createImage(Canvas* reference, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
  const BITMAPINFO info = topDownHeader(width, height);
  HDC screen = reference ? nullptr : GetDC(nullptr);
  HBITMAP image = CreateDIBitmap(reference ? hdc(reference) : screen, &info.bmiHeader, 0, nullptr, nullptr, 0);
  if (screen) ReleaseDC(nullptr, screen);
  return imageOf(image);
}

Image* loadBitmap(Module* module, std::uint16_t id) {
  return imageOf(LoadBitmapA(hinstance(module), MAKEINTRESOURCEA(id)));
}

void deleteImage(Image* image) {
  if (image) DeleteObject(hbitmap(image));
}

Size imageSize(const Image* image) {
  BITMAP bitmap{};
  if (!image || !GetObjectA(hbitmap(const_cast<Image*>(image)), sizeof bitmap, &bitmap)) return {};
  return {bitmap.bmWidth, bitmap.bmHeight};
}

Image* selectImage(Canvas* canvas, Image* image) {
  if (!canvas || !image) return nullptr;
  return imageOf(SelectObject(hdc(canvas), hbitmap(image)));
}

std::int32_t setImageRows(Image* image, std::int32_t width, std::int32_t height, std::span<const std::uint8_t> rows) {
  if (!image || width <= 0 || height <= 0) return 0;
  const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
  if (rows.size() / stride < std::size_t(height)) height = std::int32_t(rows.size() / stride);
  if (height <= 0) return 0;
  const BITMAPINFO info = topDownHeader(width, height);
  HDC screen = GetDC(nullptr);
  const int copied = SetDIBits(screen, hbitmap(image), 0, UINT(height), rows.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return copied;
}

Color getPixel(Canvas* canvas, std::int32_t x, std::int32_t y) { return GetPixel(hdc(canvas), x, y); }

void setPixel(Canvas* canvas, std::int32_t x, std::int32_t y, Color color) {
  SetPixelV(hdc(canvas), x, y, color & 0xFFFFFF);
}

void copyRect(Canvas* destination, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Canvas* source,
              std::int32_t sx, std::int32_t sy) {
  BitBlt(hdc(destination), x, y, w, h, hdc(source), sx, sy, SRCCOPY);
}

void drawRectangle(Canvas* canvas, const Rect& rect) {
  Rectangle(hdc(canvas), rect.left, rect.top, rect.right, rect.bottom);
}

void setTextColor(Canvas* canvas, Color color) { SetTextColor(hdc(canvas), color & 0xFFFFFF); }

void setBackgroundMode(Canvas* canvas, BackgroundMode mode) {
  SetBkMode(hdc(canvas), mode == BackgroundMode::Transparent ? TRANSPARENT : OPAQUE);
}

}  // namespace ondamere::platform
