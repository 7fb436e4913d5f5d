// SPDX-License-Identifier: MIT
// A folder of numbered PNG frames, as video tools read them. The frames go into a temporary
// folder beside the destination, which takes the destination's name on commit.
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "animation/animation_writer.h"
#include "commands/exit_status.h"
#include "pictures/image_io.h"
#include "system/temporaries.h"

namespace ondamere::cli {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + why);
}

// A new, empty folder ".NAME.ondamere-XXXXXXXX" beside `destination`.
fs::path makeTemporaryFolder(const fs::path& destination, const std::string& path) {
  removeStaleTemporaries(destination);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[9];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const fs::path candidate = temporaryPrefix(destination) + suffix;
    std::error_code error;
    if (fs::create_directory(candidate, error)) return candidate;
    if (error) refuse(path, "cannot create a temporary folder: " + error.message());
  }
  refuse(path, "cannot create a temporary folder");
}

class FrameFolderWriter : public AnimationWriter {
 public:
  FrameFolderWriter(const std::string& path, const AnimationPlan& plan) : path_(path), plan_(plan) {
    std::string folder = path;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    destination_ = folder;
    std::error_code error;
    // A link to a folder is written through: the frames go into the folder it names.
    if (fs::is_symlink(destination_, error)) {
      const fs::path target = fs::canonical(destination_, error);
      if (!error) destination_ = target;
    }
    if (fs::exists(destination_, error)) {
      if (!fs::is_directory(destination_, error)) refuse(path, "it exists and is not a folder");
      if (!fs::is_empty(destination_, error)) refuse(path, "the folder is not empty");
    }
    temporary_ = makeTemporaryFolder(destination_, path);
    options_.pngLevel = plan.pngLevel;
    options_.format = FileFormat::Png;
    options_.threads = plan.pngThreads;
    profile_.icc = plan.profile;
  }

  ~FrameFolderWriter() override {
    std::error_code ignored;
    if (!temporary_.empty()) fs::remove_all(temporary_, ignored);
  }

  EncodedFrame encode(Image frame, int index) override {
    writePicture((temporary_ / frameFileName(index, plan_.frames)).string(), frame, options_, &profile_);
    return {};
  }

  void append(EncodedFrame, int) override {}

  void commit() override {
    std::error_code error;
    if (fs::is_directory(destination_, error)) fs::remove(destination_, error);  // empty, as checked
    error.clear();
    fs::rename(temporary_, destination_, error);
    if (error) refuse(path_, error.message());
    temporary_.clear();
  }

 private:
  std::string path_;
  AnimationPlan plan_;
  WriteOptions options_;
  Metadata profile_;  // only IN's colour profile, in every frame
  fs::path destination_;
  fs::path temporary_;
};

}  // namespace

std::unique_ptr<AnimationWriter> openFrameFolder(const std::string& path, const AnimationPlan& plan) {
  return std::make_unique<FrameFolderWriter>(path, plan);
}

}  // namespace ondamere::cli
