// SPDX-License-Identifier: MIT
#pragma once
// The video encoder, a module of its own (ondamere-video.so): libavcodec, libavformat and
// libswscale bring a hundred libraries with them, which every start of the command would load,
// so the command loads the module only to write a video. Both sides are built together.
#include <cstdint>
#include <vector>

#include "pictures/image.h"

namespace ondamere::cli {

struct VideoSettings {
  bool mp4 = true;      // H.264 in MP4, else VP9 in WebM
  int fd = -1;          // the file, new and empty; the encoder reads it back and never closes it
  int width = 0;        // the video's size: the frames' top left, padded to even sizes
  int height = 0;
  int fps = 25;
  int quality = 70;     // 0 to 100, onto the encoder's constant quality
  int threads = 1;
};

// Failures throw std::runtime_error with the reason, or std::bad_alloc.
class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;
  // A frame in the encoder's planes; from several threads at once.
  virtual std::vector<std::uint8_t> convert(const Image& frame) const = 0;
  // Compresses frame `index` and writes what is ready; in order, never two at a time.
  virtual void add(std::vector<std::uint8_t> planes, int index) = 0;
  // Writes the frames the encoder still holds and completes the file.
  virtual void finish() = 0;
};

// The module's one export.
using OpenVideoEncoder = VideoEncoder* (*)(const VideoSettings& settings);
constexpr const char* kOpenVideoEncoder = "ondamereOpenVideoEncoder";

}  // namespace ondamere::cli
