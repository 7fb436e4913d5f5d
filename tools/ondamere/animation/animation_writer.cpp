// SPDX-License-Identifier: MIT
#include "animation/animation_writer.h"

#include <algorithm>

#include "pictures/image_io.h"

namespace ondamere::cli {

std::optional<AnimationFormat> animationFormatFor(const std::string& path) {
  if (!path.empty() && path.back() == '/') return AnimationFormat::FrameFolder;
#ifdef _WIN32
  if (!path.empty() && path.back() == '\\') return AnimationFormat::FrameFolder;
#endif
  if (endsWithNoCase(path, ".webp")) return AnimationFormat::WebP;
  if (endsWithNoCase(path, ".png")) return AnimationFormat::Apng;
  if (endsWithNoCase(path, ".gif")) return AnimationFormat::Gif;
  if (endsWithNoCase(path, ".mp4")) return AnimationFormat::Mp4;
  if (endsWithNoCase(path, ".webm")) return AnimationFormat::WebM;
  return std::nullopt;
}

std::optional<AnimationFormat> animationFormatNamed(const std::string& word) {
  if (word == "webp") return AnimationFormat::WebP;
  if (word == "png") return AnimationFormat::Apng;
  if (word == "gif") return AnimationFormat::Gif;
  if (word == "mp4") return AnimationFormat::Mp4;
  if (word == "webm") return AnimationFormat::WebM;
  return std::nullopt;
}

std::unique_ptr<AnimationWriter> openAnimation(const std::string& path, AnimationFormat format, const AnimationPlan& plan) {
  switch (format) {
    case AnimationFormat::FrameFolder: return openFrameFolder(path, plan);
    case AnimationFormat::WebP: return openWebpAnimation(path, plan);
    case AnimationFormat::Apng: return openApng(path, plan);
    case AnimationFormat::Gif: return openGifAnimation(path, plan);
    case AnimationFormat::Mp4:
    case AnimationFormat::WebM: return openVideo(path, format, plan);
  }
  return nullptr;
}

std::string frameFileName(int index, int frames) {
  std::string number = std::to_string(index + 1);
  const std::size_t width = std::max<std::size_t>(4, std::to_string(frames).size());
  return "frame-" + std::string(width - std::min(width, number.size()), '0') + number + ".png";
}

long long frameStart(int index, int fps, int unitsPerSecond) {
  return (2LL * index * unitsPerSecond + fps) / (2LL * fps);
}

}  // namespace ondamere::cli
