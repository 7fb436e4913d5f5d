// SPDX-License-Identifier: MIT
// The Windows build writes animations as folders of PNG frames only: the animated formats and
// videos come from libwebp, libpng, giflib and libavcodec, which it does not link.
#include "animation/animation_writer.h"
#include "commands/exit_status.h"

namespace ondamere::cli {
namespace {

[[noreturn]] void unavailable(const std::string& path) {
  throw CommandError(ExitCode::OutputImage, "cannot write " + path +
                                                ": this build writes animations as a folder of PNG frames only (OUT/)");
}

}  // namespace

std::unique_ptr<AnimationWriter> openWebpAnimation(const std::string& path, const AnimationPlan&) { unavailable(path); }
std::unique_ptr<AnimationWriter> openApng(const std::string& path, const AnimationPlan&) { unavailable(path); }
std::unique_ptr<AnimationWriter> openGifAnimation(const std::string& path, const AnimationPlan&) { unavailable(path); }
std::unique_ptr<AnimationWriter> openVideo(const std::string& path, AnimationFormat, const AnimationPlan&) {
  unavailable(path);
}

}  // namespace ondamere::cli
