// SPDX-License-Identifier: MIT
// RGB to 4:2:0 through libswscale, with its accurate rounding. The scaler reads and writes whole
// vectors past a row's end, so both sides are frames of libavutil's own, aligned and padded as
// libswscale expects; the tight planes are copied out of them.
extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <algorithm>
#include <new>

#include "video/yuv_frame.h"

namespace ondamere::cli {
namespace {

struct FrameFree {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScalerFree {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
using Frame = std::unique_ptr<AVFrame, FrameFree>;

// A frame of libavutil's, with its alignment and padding.
Frame makeFrame(int width, int height, AVPixelFormat format) {
  Frame frame(av_frame_alloc());
  if (!frame) throw std::bad_alloc();
  frame->width = width;
  frame->height = height;
  frame->format = format;
  if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
  return frame;
}

// The frame cut or padded to even sizes (the last column and row repeated), over black.
void fillEvenRgb(const Image& frame, const YuvPlanes& out, AVFrame& rgb) {
  const int w = out.lumaWidth(), h = out.lumaHeight(), c = frame.channels;
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = &frame.pixels[static_cast<std::size_t>(std::min(y, out.height - 1)) * frame.width * c];
    std::uint8_t* to = rgb.data[0] + static_cast<std::ptrdiff_t>(y) * rgb.linesize[0];
    for (int x = 0; x < w; ++x, to += 3) {
      const std::uint8_t* p = row + static_cast<std::size_t>(std::min(x, out.width - 1)) * c;
      for (int k = 0; k < 3; ++k) to[k] = c == 4 ? static_cast<std::uint8_t>((p[k] * p[3] + 127) / 255) : p[k];
    }
  }
}

}  // namespace

YuvPlanes toYuv420(const Image& frame, int width, int height) {
  YuvPlanes out;
  out.width = std::min(width, frame.width);
  out.height = std::min(height, frame.height);
  const int w = out.lumaWidth(), h = out.lumaHeight();
  const Frame rgb = makeFrame(w, h, AV_PIX_FMT_RGB24), yuv = makeFrame(w, h, AV_PIX_FMT_YUV420P);
  fillEvenRgb(frame, out, *rgb);
  const std::unique_ptr<SwsContext, ScalerFree> scaler(
      sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV420P,
                     SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr));
  if (!scaler) throw std::bad_alloc();
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(scaler.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);  // full range in, limited out
  sws_scale(scaler.get(), rgb->data, rgb->linesize, 0, h, yuv->data, yuv->linesize);
  out.bytes.resize(out.lumaSize() + 2 * out.chromaSize());
  for (int i = 0; i < 3; ++i)
    av_image_copy_plane(out.plane(i), out.stride(i), yuv->data[i], yuv->linesize[i], out.stride(i), i == 0 ? h : h / 2);
  return out;
}

}  // namespace ondamere::cli
