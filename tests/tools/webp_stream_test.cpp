// SPDX-License-Identifier: MIT
// The animated WebP written frame by frame is the file libwebp's muxer assembles from the same
// encoded frames, byte for byte, and its animation decoder reads the frames, their durations and
// the loop count back.
#include <gtest/gtest.h>
#include <webp/mux.h>

#include <fstream>
#include <iterator>

#include "animation/animation_writer.h"
#include "tools/png_fixture.h"
#include "tools/temp_dir.h"
#include "tools/webp_animation.h"

namespace ondamere::cli {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A frame that changes with `k`; with alpha, a quarter of it transparent and a band half so.
Image frameOf(int width, int height, int channels, int k) {
  Image image{width, height, channels, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * channels)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * channels];
      p[0] = static_cast<std::uint8_t>(x * 7 + k * 40);
      p[1] = static_cast<std::uint8_t>(y * 11 + x * y);
      p[2] = static_cast<std::uint8_t>((x ^ y) * 5 + k);
      if (channels == 4) p[3] = x < width / 4 ? 0 : y < height / 3 ? 128 : 255;
    }
  return image;
}

TEST(WebpStream, IsTheFileLibwebpsMuxerAssemblesFromTheSameFrames) {
  struct Case {
    const char* what;
    int width, height, channels, fps;
    std::optional<int> quality;
  };
  for (const Case& c : {Case{"lossless RGB", 13, 9, 3, 25, {}}, Case{"lossless with alpha", 12, 7, 4, 30, {}},
                        Case{"lossy RGB", 16, 11, 3, 7, 60}, Case{"lossy with alpha", 15, 10, 4, 100, 80}}) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    AnimationPlan plan;
    plan.width = c.width;
    plan.height = c.height;
    plan.channels = c.channels;
    plan.frames = 3;
    plan.fps = c.fps;
    plan.quality = c.quality;
    plan.lossless = !c.quality;  // exact colours, which the canvases are checked against
    WebPMux* mux = WebPMuxNew();
    const WebPMuxAnimParams forever{0, 0};
    ASSERT_EQ(WebPMuxSetAnimationParams(mux, &forever), WEBP_MUX_OK);
    {
      std::unique_ptr<AnimationWriter> writer = openWebpAnimation(dir.file("a.webp"), plan);
      for (int k = 0; k < plan.frames; ++k) {
        EncodedFrame frame = writer->encode(frameOf(c.width, c.height, c.channels, k), k);
        WebPMuxFrameInfo info{};
        info.bitstream = {frame.bytes.data(), frame.bytes.size()};
        info.duration = static_cast<int>(frameStart(k + 1, c.fps, 1000) - frameStart(k, c.fps, 1000));
        info.id = WEBP_CHUNK_ANMF;
        info.dispose_method = WEBP_MUX_DISPOSE_NONE;
        info.blend_method = WEBP_MUX_NO_BLEND;
        ASSERT_EQ(WebPMuxPushFrame(mux, &info, 1), WEBP_MUX_OK);
        writer->append(std::move(frame), k);
      }
      writer->commit();
    }
    WebPData assembled;
    WebPDataInit(&assembled);
    ASSERT_EQ(WebPMuxAssemble(mux, &assembled), WEBP_MUX_OK);
    const std::string expected(reinterpret_cast<const char*>(assembled.bytes), assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);

    const std::string written = slurp(dir.file("a.webp"));
    EXPECT_EQ(written, expected);
    const test::WebpAnimation decoded = test::decodeWebpAnimation(written);
    EXPECT_EQ(decoded.loopCount, 0);
    std::vector<int> ends;
    for (int k = 1; k <= plan.frames; ++k) ends.push_back(static_cast<int>(frameStart(k, c.fps, 1000)));
    EXPECT_EQ(decoded.timestamps, ends);
    ASSERT_EQ(decoded.canvases.size(), 3u);
    if (!c.quality)
      for (int k = 0; k < plan.frames; ++k) {
        Image rgba = frameOf(c.width, c.height, 4, k);
        if (c.channels == 3)
          for (std::size_t i = 3; i < rgba.pixels.size(); i += 4) rgba.pixels[i] = 255;
        EXPECT_EQ(decoded.canvases[static_cast<std::size_t>(k)], rgba.pixels) << "frame " << k;
      }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.webp"}));
  }
}

}  // namespace
}  // namespace ondamere::cli
