// SPDX-License-Identifier: MIT
#pragma once
// An animated WebP as libwebp's animation decoder shows it.
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ondamere::test {

struct WebpAnimation {
  std::vector<std::vector<std::uint8_t>> canvases;  // RGBA
  std::vector<int> timestamps;                      // when each frame ends, in ms
  int loopCount = -1;
};

inline WebpAnimation decodeWebpAnimation(const std::string& bytes) {
  WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  EXPECT_NE(decoder, nullptr);
  WebpAnimation out;
  if (!decoder) return out;
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  out.loopCount = static_cast<int>(info.loop_count);
  const std::size_t bytesPerCanvas = 4u * info.canvas_width * info.canvas_height;
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  while (WebPAnimDecoderHasMoreFrames(decoder) && WebPAnimDecoderGetNext(decoder, &canvas, &timestamp)) {
    out.canvases.emplace_back(canvas, canvas + bytesPerCanvas);
    out.timestamps.push_back(timestamp);
  }
  WebPAnimDecoderDelete(decoder);
  return out;
}

}  // namespace ondamere::test
