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
  return std::nullopt;
}

std::unique_ptr<AnimationWriter> openAnimation(const std::string& path, const AnimationPlan& plan) {
  switch (*animationFormatFor(path)) {
    case AnimationFormat::FrameFolder: return openFrameFolder(path, plan);
    case AnimationFormat::WebP: return openWebpAnimation(path, plan);
    case AnimationFormat::Apng: return openApng(path, plan);
    case AnimationFormat::Gif: return openGifAnimation(path, plan);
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
