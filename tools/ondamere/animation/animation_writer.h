// SPDX-License-Identifier: MIT
#pragma once
// An animation being written: its frames are encoded one by one (several at once on different
// threads) and added to the output in order; nothing is in place before commit.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pictures/image.h"

namespace ondamere::cli {

// A frame as its encoder left it: compressed bytes (or a GIF's colour indices with its palette, or
// a video frame's planes), or the picture itself for an encoder that compresses in order.
struct EncodedFrame {
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> palette;  // red, green, blue of each index
  int transparentIndex = -1;          // the index of transparent pixels; -1: none
  Image picture;
};

class AnimationWriter {
 public:
  virtual ~AnimationWriter() = default;  // without commit, removes what was written
  // Encodes frame `index` on its own; called for different frames from several threads at once.
  virtual EncodedFrame encode(Image frame, int index) = 0;
  // Adds frame `index` to the output; called once per frame, in order, never two at a time.
  virtual void append(EncodedFrame frame, int index) = 0;
  // Completes the output and puts it in place. Throws CommandError (ExitCode::OutputImage).
  virtual void commit() = 0;
};

struct AnimationPlan {
  int width = 0;
  int height = 0;
  int channels = 3;  // 3 or 4
  int frames = 0;
  int fps = 25;
  std::optional<int> quality;  // WebP: lossy at this quality; video: its quality
  bool lossless = false;       // WebP without a quality: exact rather than near-lossless
  bool dither = true;          // GIF: error diffusion over a quantized frame's palette
  int pngLevel = 6;            // PNG frames and APNG
  int pngThreads = 1;          // threads that compress one PNG frame
  int videoThreads = 1;        // threads of a video encoder
  std::vector<std::uint8_t> profile;  // IN's colour profile, for the formats that hold one
};

// A video's quality without --quality: clean water at a few hundred kilobytes a second.
constexpr int kDefaultVideoQuality = 70;

enum class AnimationFormat { FrameFolder, WebP, Apng, Gif, Mp4, WebM };

// The format OUT's form names: a name ending in "/" is a folder of PNG frames; otherwise .webp,
// .png, .gif, .mp4 or .webm. None for any other name.
std::optional<AnimationFormat> animationFormatFor(const std::string& path);

// The format --format names: webp, png, gif, mp4 or webm. None for any other word.
std::optional<AnimationFormat> animationFormatNamed(const std::string& word);

// Opens the output in `format`. Throws CommandError (ExitCode::OutputImage) when it cannot be
// written.
std::unique_ptr<AnimationWriter> openAnimation(const std::string& path, AnimationFormat format, const AnimationPlan& plan);

std::unique_ptr<AnimationWriter> openFrameFolder(const std::string& path, const AnimationPlan& plan);
std::unique_ptr<AnimationWriter> openWebpAnimation(const std::string& path, const AnimationPlan& plan);
std::unique_ptr<AnimationWriter> openApng(const std::string& path, const AnimationPlan& plan);
std::unique_ptr<AnimationWriter> openGifAnimation(const std::string& path, const AnimationPlan& plan);
// H.264 in MP4 or VP9 in WebM.
std::unique_ptr<AnimationWriter> openVideo(const std::string& path, AnimationFormat format, const AnimationPlan& plan);

// The name of frame `index` (from 0) in a folder of `frames` frames: frame-0001.png, ...
std::string frameFileName(int index, int frames);

// When frame `index` starts, in 1 / unitsPerSecond seconds, rounded to the nearest unit; each
// frame lasts until the next starts, so that the rounding never accumulates.
long long frameStart(int index, int fps, int unitsPerSecond);

}  // namespace ondamere::cli
