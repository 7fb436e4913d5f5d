// SPDX-License-Identifier: MIT
// The animations that change pixels, on a piece of the sample photograph: each GIF frame (dithered
// or not, with or without transparency) and each frame of the default WebP close to the filter's
// render by PSNR, transparency where the render has it; --lossless exact.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "animation/frame_settings.h"
#include "host/engine_reference.h"
#include "tools/command_runner.h"
#include "tools/gif_frames.h"
#include "tools/sample_photograph.h"
#include "tools/webp_animation.h"

namespace ondamere::cli {
namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;  // RGBA pixels of each frame

Frames webpFrames(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return test::decodeWebpAnimation(std::string(std::istreambuf_iterator<char>(in), {})).canvases;
}

// PSNR of the colours of the pixels `decoded` shows opaque.
double opaquePsnr(const std::vector<std::uint8_t>& decoded, const std::vector<std::uint8_t>& render, int channels) {
  double squares = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < decoded.size() / 4; ++i) {
    if (decoded[4 * i + 3] == 0) continue;
    for (int c = 0; c < 3; ++c) {
      const double d = decoded[4 * i + c] - render[i * channels + c];
      squares += d * d;
      ++count;
    }
  }
  return squares == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * count / squares);
}

TEST_F(Command, LossyAnimationsStayCloseToTheRender) {
  struct Case {
    std::string output;
    std::vector<std::string> options;
    int channels;
    double atLeastDb;  // 99: exact
  };
  const double kGifDb = 32, kWebpDb = 40;
  for (const Case& c : std::vector<Case>{
           {"a.gif", {}, 3, kGifDb},
           {"a.gif", {"--no-dither"}, 3, kGifDb},
           {"a.gif", {}, 4, kGifDb},
           {"a.webp", {}, 3, kWebpDb},
           {"a.webp", {}, 4, kWebpDb},
           {"a.webp", {"--lossless"}, 3, 99},
       }) {
    SCOPED_TRACE(c.output + " " + (c.options.empty() ? "" : c.options[0]) + " " + std::to_string(c.channels) +
                 " channels");
    const test::Picture p = test::photograph(200, 150, c.channels);
    const std::string in = picture(p, "in.png");
    std::vector<std::string> words = {"animate", "--preset", "Pond", "--frames", "3"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    words.insert(words.end(), {in, dir.file(c.output)});
    Outcome r = run(words);
    ASSERT_EQ(r.code, 0) << r.err;
    const Frames frames = c.output == "a.gif" ? test::gifFrames(dir.file(c.output)) : webpFrames(dir.file(c.output));
    ASSERT_EQ(frames.size(), 3u);
    const Record64 pond = builtin("POND");
    ParameterSet first = parametersOf(pond), last = first;
    first[wave1Sweep] = first[wave2Sweep] = 0;
    last[wave1Sweep] = last[wave2Sweep] = 100;
    for (int k = 0; k < 3; ++k) {
      const std::vector<std::uint8_t> render = test::engineRender(frameRecord(pond, frameParameters(first, last, k, 3)), p);
      const std::vector<std::uint8_t>& frame = frames[static_cast<std::size_t>(k)];
      EXPECT_GE(opaquePsnr(frame, render, c.channels), c.atLeastDb) << "frame " << k;
      if (c.channels == 4 && c.output == "a.gif") {
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < frame.size() / 4; ++i) wrong += (frame[4 * i + 3] == 0) != (render[4 * i + 3] < 128);
        EXPECT_EQ(wrong, 0u) << "pixels transparent in one but not the other, frame " << k;
      }
    }
  }
}

TEST_F(Command, DitheringChangesTheGifOnly) {
  const std::string in = picture(test::photograph(120, 90, 3), "in.png");
  ASSERT_EQ(run({"animate", "--preset", "Pond", "--frames", "2", in, dir.file("a.gif")}).code, 0);
  ASSERT_EQ(run({"animate", "--preset", "Pond", "--frames", "2", "--no-dither", in, dir.file("b.gif")}).code, 0);
  const Frames dithered = test::gifFrames(dir.file("a.gif")), plain = test::gifFrames(dir.file("b.gif"));
  ASSERT_EQ(dithered.size(), 2u);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_NE(dithered[0], plain[0]);
}

}  // namespace
}  // namespace ondamere::cli
