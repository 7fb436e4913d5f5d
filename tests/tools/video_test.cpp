// SPDX-License-Identifier: MIT
// ondamere animate to MP4 and WebM, decoded here with libavcodec: the frames, their rate, size and
// colour tags; each frame close to the filter's render converted the same way; flat colours
// within 3 levels once back in RGB; ffprobe without a warning.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>

#include "animation/frame_settings.h"
#include "host/engine_reference.h"
#include "tools/command_runner.h"
#include "tools/sample_photograph.h"
#include "video/yuv_frame.h"

namespace ondamere::cli {
namespace {

struct Video {
  int width = 0, height = 0;
  AVRational rate{0, 1};
  AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
  AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
  AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
  AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
  std::vector<YuvPlanes> frames;
};

// Every frame of the file's video stream, as libavcodec decodes it.
Video decodeVideo(const std::string& path) {
  Video video;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    ADD_FAILURE() << "cannot open " << path;
    return video;
  }
  avformat_find_stream_info(format, nullptr);
  const AVCodec* codec = nullptr;
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  EXPECT_GE(index, 0);
  const AVStream* stream = format->streams[index];
  const AVCodecParameters* p = stream->codecpar;
  video.width = p->width;
  video.height = p->height;
  video.rate = stream->r_frame_rate;
  video.primaries = p->color_primaries;
  video.transfer = p->color_trc;
  video.matrix = p->color_space;
  video.range = p->color_range;
  AVCodecContext* decoder = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(decoder, p);
  EXPECT_EQ(avcodec_open2(decoder, codec, nullptr), 0);
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  auto drain = [&] {
    while (avcodec_receive_frame(decoder, frame) == 0) {
      EXPECT_EQ(frame->format, AV_PIX_FMT_YUV420P);
      YuvPlanes planes{frame->width, frame->height, {}};
      planes.bytes.resize(planes.lumaSize() + 2 * planes.chromaSize());
      for (int i = 0; i < 3; ++i)
        for (int y = 0; y < (i == 0 ? planes.lumaHeight() : planes.lumaHeight() / 2); ++y) {
          // Rows past an odd size repeat the last one, as the writer pads.
          const int row = std::min(y, i == 0 ? frame->height - 1 : (frame->height - 1) / 2);
          const int w = i == 0 ? frame->width : (frame->width + 1) / 2;
          const std::uint8_t* from = frame->data[i] + static_cast<std::ptrdiff_t>(row) * frame->linesize[i];
          std::uint8_t* to = planes.plane(i) + static_cast<std::size_t>(y) * planes.stride(i);
          std::copy(from, from + w, to);
          std::fill(to + w, to + planes.stride(i), from[w - 1]);
        }
      video.frames.push_back(std::move(planes));
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == index) {
      EXPECT_EQ(avcodec_send_packet(decoder, packet), 0);
      drain();
    }
    av_packet_unref(packet);
  }
  avcodec_send_packet(decoder, nullptr);
  drain();
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  return video;
}

// PSNR of the picture's own samples in all three planes.
double psnr(YuvPlanes a, YuvPlanes b) {
  double squares = 0;
  std::size_t count = 0;
  for (int i = 0; i < 3; ++i) {
    const int w = i == 0 ? a.width : (a.width + 1) / 2, h = i == 0 ? a.height : (a.height + 1) / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * a.stride(i) + x;
        const double d = a.plane(i)[at] - b.plane(i)[at];
        squares += d * d;
        ++count;
      }
  }
  return squares == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * count / squares);
}

// Back to RGB as a player shows it: BT.709, limited range.
std::vector<std::uint8_t> rgbOf(YuvPlanes yuv) {
  const int w = yuv.lumaWidth(), h = yuv.lumaHeight();
  SwsContext* scaler = sws_getContext(w, h, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_RGB24,
                                      SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(scaler, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  const std::uint8_t* planes[4] = {yuv.plane(0), yuv.plane(1), yuv.plane(2)};
  const int strides[4] = {yuv.stride(0), yuv.stride(1), yuv.stride(2)};
  std::uint8_t* out[4] = {rgb.data()};
  const int outStride[4] = {w * 3};
  sws_scale(scaler, planes, strides, 0, h, out, outStride);
  sws_freeContext(scaler);
  return rgb;
}

Image imageOf(const test::Picture& p, std::vector<std::uint8_t> pixels) { return {p.width, p.height, p.channels, std::move(pixels)}; }

TEST_F(Command, VideosHoldTheFilterRenderFrameByFrame) {
  struct Case {
    std::string output;
    std::vector<std::string> options;
    int width, height, channels;
    int videoWidth, videoHeight;
    std::string err;
  };
  const std::string overBlack = "ondamere: video has no transparency; the frames are shown over black\n";
  for (const Case& c : std::vector<Case>{
           {"a.mp4", {}, 160, 120, 3, 160, 120, ""},
           {"a.webm", {}, 160, 120, 3, 160, 120, ""},
           {"clip", {"--format", "mp4", "--fps", "30"}, 161, 121, 3, 160, 120,
            "ondamere: H.264 takes even sizes only; the video is 160 x 120 (the last column and row left out)\n"},
           {"a.webm", {"--fps", "30"}, 161, 121, 4, 161, 121, overBlack},
           {"b.mp4", {"--quality", "90"}, 120, 91, 4, 120, 90,
            "ondamere: H.264 takes even sizes only; the video is 120 x 90 (the last row left out)\n" + overBlack},
       }) {
    SCOPED_TRACE(c.output + " " + std::to_string(c.width) + " x " + std::to_string(c.height));
    const test::Picture p = test::photograph(c.width, c.height, c.channels);
    const std::string in = picture(p, "in.png");
    std::vector<std::string> words = {"animate", "--preset", "Pond", "--frames", "4"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    words.insert(words.end(), {in, dir.file(c.output)});
    Outcome r = run(words);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, c.err);

    const Video video = decodeVideo(dir.file(c.output));
    EXPECT_EQ(video.width, c.videoWidth);
    EXPECT_EQ(video.height, c.videoHeight);
    const int fps = c.options.size() >= 2 && c.options.end()[-2] == "--fps" ? 30 : 25;
    EXPECT_EQ(video.rate.num, fps);
    EXPECT_EQ(video.rate.den, 1);
    EXPECT_EQ(video.primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(video.transfer, AVCOL_TRC_BT709);
    EXPECT_EQ(video.matrix, AVCOL_SPC_BT709);
    EXPECT_EQ(video.range, AVCOL_RANGE_MPEG);
    ASSERT_EQ(video.frames.size(), 4u);
    const Record64 pond = builtin("POND");
    ParameterSet first = parametersOf(pond), last = first;
    first[wave1Sweep] = first[wave2Sweep] = 0;
    last[wave1Sweep] = last[wave2Sweep] = 100;
    for (int k = 0; k < 4; ++k) {
      const Image render = imageOf(p, test::engineRender(frameRecord(pond, frameParameters(first, last, k, 4)), p));
      const double db = psnr(video.frames[static_cast<std::size_t>(k)], toYuv420(render, c.videoWidth, c.videoHeight));
      EXPECT_GE(db, 38.0) << "frame " << k;
    }

    const int probed = std::system(("ffprobe -v warning -count_frames -show_entries stream=nb_read_frames -of csv=p=0 " +
                                    quoted(dir.file(c.output)) + " >" + quoted(dir.file(".probe")) + " 2>&1").c_str());
    EXPECT_EQ(probed, 0);
    EXPECT_EQ(slurp(dir.file(".probe")), "4\n");
    std::filesystem::remove(dir.file(".probe"));
    std::filesystem::remove(dir.file(c.output));
    std::filesystem::remove(in);
    EXPECT_EQ(dir.names(), std::vector<std::string>{});
  }
}

// Calm water over four flat patches: each comes back within 3 levels of what the filter made.
TEST_F(Command, FlatColoursComeBackFromAVideo) {
  const int w = 64, h = 64;
  test::Picture p{w, h, 3, std::vector<std::uint8_t>(w * h * 3)};
  const std::uint8_t colours[4][3] = {{220, 30, 40}, {40, 200, 60}, {30, 50, 210}, {128, 128, 128}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::copy_n(colours[(y / 32) * 2 + x / 32], 3, &p.pixels[(y * w + x) * 3]);
  const std::string in = picture(p, "in.png");
  const std::string calm = "wave1Intensity=0,wave2Intensity=0";
  ParameterSet params = parametersOf(builtin("POND"));
  params[wave1Intensity] = params[wave2Intensity] = 0;
  const std::vector<std::uint8_t> render = test::engineRender(frameRecord(builtin("POND"), params), p);
  for (const std::string output : {"a.mp4", "a.webm"}) {
    SCOPED_TRACE(output);
    Outcome r = run({"animate", "--preset", "Pond", "--set", calm, "--set-to", calm, "--frames", "2", in, dir.file(output)});
    ASSERT_EQ(r.code, 0) << r.err;
    const Video video = decodeVideo(dir.file(output));
    ASSERT_EQ(video.frames.size(), 2u);
    const std::vector<std::uint8_t> rgb = rgbOf(video.frames[1]);
    int worst = 0;
    for (int patch = 0; patch < 4; ++patch)
      for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x) {
          const std::size_t at = ((patch / 2 * 32 + y) * w + patch % 2 * 32 + x) * 3;
          for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(rgb[at + k] - render[at + k]));
        }
    EXPECT_LE(worst, 3);
  }
}

}  // namespace
}  // namespace ondamere::cli
