// SPDX-License-Identifier: MIT
// RGB to 4:2:0 through libswscale, with its accurate rounding.
extern "C" {
#include <libswscale/swscale.h>
}

#include <new>

#include "video/yuv_frame.h"

namespace ondamere::cli {
namespace {

// The frame cut or padded to even sizes (the last column and row repeated), over black.
std::vector<std::uint8_t> evenRgb(const Image& frame, const YuvPlanes& out) {
  const int w = out.lumaWidth(), h = out.lumaHeight(), c = frame.channels;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = &frame.pixels[static_cast<std::size_t>(std::min(y, out.height - 1)) * frame.width * c];
    std::uint8_t* to = &rgb[static_cast<std::size_t>(y) * w * 3];
    for (int x = 0; x < w; ++x, to += 3) {
      const std::uint8_t* p = row + static_cast<std::size_t>(std::min(x, out.width - 1)) * c;
      for (int k = 0; k < 3; ++k) to[k] = c == 4 ? static_cast<std::uint8_t>((p[k] * p[3] + 127) / 255) : p[k];
    }
  }
  return rgb;
}

}  // namespace

YuvPlanes toYuv420(const Image& frame, int width, int height) {
  YuvPlanes out;
  out.width = std::min(width, frame.width);
  out.height = std::min(height, frame.height);
  out.bytes.resize(out.lumaSize() + 2 * out.chromaSize());
  const int w = out.lumaWidth(), h = out.lumaHeight();
  const bool direct = frame.channels == 3 && w == frame.width && h == frame.height;
  const std::vector<std::uint8_t> copy = direct ? std::vector<std::uint8_t>() : evenRgb(frame, out);
  SwsContext* scaler = sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV420P,
                                      SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
  if (!scaler) throw std::bad_alloc();
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(scaler, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);  // full range in, limited out
  const std::uint8_t* source[4] = {direct ? frame.pixels.data() : copy.data()};
  const int sourceStride[4] = {w * 3};
  std::uint8_t* planes[4] = {out.plane(0), out.plane(1), out.plane(2)};
  const int strides[4] = {out.stride(0), out.stride(1), out.stride(2)};
  sws_scale(scaler, source, sourceStride, 0, h, planes, strides);
  sws_freeContext(scaler);
  return out;
}

}  // namespace ondamere::cli
