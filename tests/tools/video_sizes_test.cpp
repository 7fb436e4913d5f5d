// SPDX-License-Identifier: MIT
// The video module over every small size: two frames each, converted and encoded in-process (so
// that the sanitizers see the buffers handed to libswscale and libavcodec), and the command's
// smallest cases end to end, which leave nothing but OUT.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "host/engine_reference.h"
#include "tools/command_runner.h"
#include "video/video_encoder.h"
#include "video/yuv_frame.h"

namespace ondamere::cli {
namespace {

OpenVideoEncoder videoModule() {
  static void* handle = ::dlopen(ONDAMERE_VIDEO_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  return handle ? reinterpret_cast<OpenVideoEncoder>(::dlsym(handle, kOpenVideoEncoder)) : nullptr;
}

// A flat picture: every sample of the planes is the colour's.
Image flat(int width, int height, int channels) {
  Image image{width, height, channels, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * channels)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = channels == 4 && i % 4 == 3 ? 255 : static_cast<std::uint8_t>(60 + i % channels * 70);
  return image;
}

class VideoSizes : public ::testing::TestWithParam<int> {};

TEST_P(VideoSizes, EverySmallSizeConvertsAndEncodes) {
  const OpenVideoEncoder open = videoModule();
  ASSERT_NE(open, nullptr) << ::dlerror();
  const int width = GetParam();
  test::TempDir dir;
  for (int height = 1; height <= 32; ++height)
    for (const bool mp4 : {false, true}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + (mp4 ? " mp4" : " webm"));
      const Image frame = flat(width, height, 3 + height % 2);
      const YuvPlanes yuv = toYuv420(frame, width, height);
      ASSERT_EQ(yuv.bytes.size(), yuv.lumaSize() + 2 * yuv.chromaSize());
      for (int i = 0; i < 3; ++i) {
        const std::uint8_t* plane = const_cast<YuvPlanes&>(yuv).plane(i);
        const std::size_t size = i == 0 ? yuv.lumaSize() : yuv.chromaSize();
        EXPECT_EQ(std::count(plane, plane + size, plane[0]), static_cast<std::ptrdiff_t>(size)) << "plane " << i;
      }
      VideoSettings settings;
      settings.mp4 = mp4;
      settings.width = mp4 ? width & ~1 : width;
      settings.height = mp4 ? height & ~1 : height;
      if (settings.width == 0 || settings.height == 0) continue;  // H.264 needs 2 x 2
      const std::string path = dir.file("v");
      settings.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
      ASSERT_GE(settings.fd, 0);
      try {
        std::unique_ptr<VideoEncoder> encoder(open(settings));
        for (int index = 0; index < 2; ++index) encoder->add(encoder->convert(frame), index);
        encoder->finish();
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      struct stat info {};
      EXPECT_EQ(::fstat(settings.fd, &info), 0);
      EXPECT_GT(info.st_size, 0);
      ::close(settings.fd);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, VideoSizes, ::testing::Range(1, 33));

// The sizes that once broke the heap, through the command: status 0, nothing left but OUT.
TEST_F(Command, TheSmallestVideosLeaveOnlyTheirFile) {
  std::filesystem::create_directory(dir.file("tmp"));
  for (const auto& [width, height, output] : std::vector<std::tuple<int, int, std::string>>{
           {1, 7, "a.webm"}, {3, 3, "a.webm"}, {6, 8, "a.webm"}, {2, 8, "a.mp4"}, {4, 4, "a.mp4"}, {7, 9, "a.mp4"}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + " " + output);
    const std::string in = picture(test::testPicture(width, height, 3), "in.png");
    const Outcome r =
        run({"animate", "--preset", "Pond", "--frames", "2", in, dir.file(output)}, "TMPDIR=" + quoted(dir.file("tmp")));
    EXPECT_EQ(r.code, 0) << r.err;
    std::filesystem::remove(in);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{output, "tmp"}));
    EXPECT_EQ(test::TempDir::namesIn(dir.file("tmp")), std::vector<std::string>{});  // no run file
    std::filesystem::remove(dir.file(output));
  }
}

}  // namespace
}  // namespace ondamere::cli
