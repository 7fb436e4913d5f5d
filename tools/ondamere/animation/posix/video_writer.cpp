// SPDX-License-Identifier: MIT
// A video (MP4 or WebM) through the video encoder module, loaded only for it, beside the command
// or where an installation puts the plug-in module. The frames go into a temporary file beside
// the destination, renamed when complete. H.264 in 4:2:0 has even sizes only: an odd picture
// loses its last column or row (said on stderr); VP9 keeps the picture's own size.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "animation/animation_writer.h"
#include "commands/exit_status.h"
#include "hosting/plugin_module.h"
#include "system/atomic_file.h"
#include "video/video_encoder.h"

namespace ondamere::cli {
namespace {

constexpr const char* kVideoModule = "ondamere-video.so";

// The module's handle, loaded once and kept for the process.
OpenVideoEncoder loadVideoModule(const std::string& path) {
  static OpenVideoEncoder open = nullptr;
  if (open) return open;
  std::string looked;
  for (const std::string& plugin : hosting::pluginSearchPaths(ONDAMERE_PLUGIN_INSTALL_DIR)) {
    const std::string candidate = (std::filesystem::path(plugin).parent_path() / kVideoModule).string();
    looked += (looked.empty() ? "" : ", ") + candidate;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) != 0) continue;
    void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = ::dlerror();
      throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": cannot load " + candidate + ": " +
                                                    (why ? why : "unknown error"));
    }
    open = reinterpret_cast<OpenVideoEncoder>(::dlsym(handle, kOpenVideoEncoder));
    if (!open)
      throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + candidate + " is not the video module");
    return open;
  }
  throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": the video module " + kVideoModule +
                                                " is missing (looked at " + looked + ")");
}

class VideoWriter : public AnimationWriter {
 public:
  VideoWriter(const std::string& path, AnimationFormat format, const AnimationPlan& plan) : path_(path), file_(path) {
    VideoSettings settings;
    settings.mp4 = format == AnimationFormat::Mp4;
    settings.fd = ::fileno(file_.stream());
    settings.width = settings.mp4 ? plan.width & ~1 : plan.width;
    settings.height = settings.mp4 ? plan.height & ~1 : plan.height;
    settings.fps = plan.fps;
    settings.quality = plan.quality.value_or(kDefaultVideoQuality);
    settings.threads = plan.videoThreads;
    if (settings.width == 0 || settings.height == 0) fail("H.264 needs a picture of at least 2 x 2 pixels");
    if (settings.width != plan.width || settings.height != plan.height)
      std::fprintf(stderr, "ondamere: H.264 takes even sizes only; the video is %d x %d (the last %s left out)\n",
                   settings.width, settings.height,
                   settings.width == plan.width ? "row" : settings.height == plan.height ? "column" : "column and row");
    if (plan.channels == 4) std::fprintf(stderr, "ondamere: video has no transparency; the frames are shown over black\n");
    const OpenVideoEncoder open = loadVideoModule(path);
    guarded([&] { encoder_.reset(open(settings)); });
  }

  EncodedFrame encode(Image frame, int) override {
    EncodedFrame out;
    guarded([&] { out.bytes = encoder_->convert(frame); });
    return out;
  }

  void append(EncodedFrame frame, int index) override {
    guarded([&] { encoder_->add(std::move(frame.bytes), index); });
  }

  void commit() override {
    guarded([&] { encoder_->finish(); });
    file_.commit();
  }

 private:
  // The encoder's failures as the command's.
  template <typename F>
  void guarded(F&& step) {
    try {
      step();
    } catch (const std::runtime_error& e) {
      fail(e.what());
    }
  }
  [[noreturn]] void fail(const std::string& why) {
    throw CommandError(ExitCode::OutputImage, "cannot write " + path_ + ": " + why);
  }

  std::string path_;
  AtomicFile file_;
  std::unique_ptr<VideoEncoder> encoder_;  // before file_ goes
};

}  // namespace

std::unique_ptr<AnimationWriter> openVideo(const std::string& path, AnimationFormat format, const AnimationPlan& plan) {
  return std::make_unique<VideoWriter>(path, format, plan);
}

}  // namespace ondamere::cli
