// SPDX-License-Identifier: MIT
#include "commands/batch.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>

#include "commands/filter_run.h"
#include "pictures/image_io.h"
#include "system/interrupt.h"
#include "hosting/run_settings.h"
#include "commands/progress_bar.h"

namespace ondamere::cli {
namespace {

struct Picture {
  Image image;
  Metadata kept;
  std::optional<CommandError> error;
};

// One line per failure, naming the input once; the progress bar is erased first so that the line
// stands alone.
class Reporter {
 public:
  explicit Reporter(ProgressBar& bar) : bar_(bar) {}
  void failed(const std::string& input, const CommandError& error) {
    std::lock_guard lock(mutex_);
    bar_.clear();
    // Most messages name the file already; the others get its name in front.
    const std::string text = error.what();
    if (text.find(input) != std::string::npos) std::fprintf(stderr, "ondamere: %s\n", text.c_str());
    else std::fprintf(stderr, "ondamere: %s: %s\n", input.c_str(), text.c_str());
  }

 private:
  ProgressBar& bar_;
  std::mutex mutex_;
};

template <typename Work>
std::optional<CommandError> attempt(Work&& work) {
  try {
    work();
    return std::nullopt;
  } catch (const CommandError& e) {
    return e;
  } catch (const hosting::HostingError& e) {
    return CommandError(exitCodeFor(e.failure()), e.what());
  } catch (const std::bad_alloc&) {
    return CommandError(ExitCode::Internal, "out of memory");
  } catch (const std::exception& e) {
    return CommandError(ExitCode::Internal, e.what());
  }
}

}  // namespace

std::string batchOutputName(const std::string& input, const std::string& outDir, std::optional<FileFormat> format) {
  std::string name = input.substr(input.find_last_of("/\\") + 1);
  if (format) {
    const std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    name += extensionOf(*format);
  }
  return outDir.empty() || outDir.back() == '/' ? outDir + name : outDir + "/" + name;
}

ExitCode applyBatch(const FilterOptions& options, const std::vector<std::string>& inputs, const std::string& outDir) {
  // A folder that is not there fails once, before any picture is filtered, rather than once a picture.
  std::error_code error;
  const std::filesystem::path folder(outDir.empty() ? "." : outDir);
  if (!std::filesystem::is_directory(folder, error))
    throw CommandError(ExitCode::OutputImage, "cannot write into " + outDir + ": " +
                                                  (std::filesystem::exists(folder, error) ? "not a folder" : "no such folder"));
  const ChosenSetting chosen = chosenSetting(options);
  hosting::RunSettings run(chosen.record);
  PluginModule plugin = loadPlugin(options);
  std::optional<Image> mask = readMask(options);
  chosen.announce();

  std::vector<std::string> outputs;
  std::vector<std::optional<CommandError>> failures(inputs.size());
  std::set<std::string> claimed;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    outputs.push_back(batchOutputName(inputs[i], outDir, options.write.format));
    if (!claimed.insert(outputs[i]).second)
      failures[i] = CommandError(ExitCode::OutputImage, outputs[i] + " is the output of an earlier input too");
    else if (!formatForName(outputs[i]) && !options.write.format)
      failures[i] = CommandError(ExitCode::OutputImage, std::string("the name does not end in ") + kPictureExtensions + "; use --format");
  }

  ProgressBar bar(::isatty(STDERR_FILENO) ? stderr : nullptr);
  Reporter reporter(bar);
  auto read = [&](std::size_t i) {
    Picture picture;
    if (!failures[i])
      picture.error = attempt([&] {
        picture.image = readPicture(inputs[i], options.read, &picture.kept);
        if (mask) checkMask(*options.mask, *mask, picture.image);
        const FileFormat format = options.write.format ? *options.write.format : *formatForName(outputs[i]);
        if (format == FileFormat::Jpeg && hasTransparency(picture.image))
          throw CommandError(ExitCode::OutputImage, "JPEG cannot keep its transparency; use --format png");
      });
    return picture;
  };

  std::future<Picture> next = std::async(std::launch::async, read, 0);
  std::future<void> writing;
  for (std::size_t i = 0; i < inputs.size() && !interrupted(); ++i) {
    Picture picture = next.get();
    if (i + 1 < inputs.size()) next = std::async(std::launch::async, read, i + 1);
    if (picture.error) failures[i] = picture.error;
    if (failures[i]) {
      reporter.failed(inputs[i], *failures[i]);
      continue;
    }
    bar.beginPass(static_cast<int>(i), static_cast<int>(inputs.size()));
    Image result;
    failures[i] = attempt([&] { result = filterPicture(plugin, picture.image, mask ? &*mask : nullptr, options, bar); });
    if (failures[i]) {
      if (failures[i]->code() == ExitCode::Interrupted) break;
      reporter.failed(inputs[i], *failures[i]);
      continue;
    }
    if (writing.valid()) writing.get();
    writing = std::async(std::launch::async, [&, i, result = std::move(result), kept = std::move(picture.kept)] {
      failures[i] = attempt([&] { writePicture(outputs[i], result, options.write, &kept); });
      if (failures[i]) reporter.failed(inputs[i], *failures[i]);
    });
  }
  if (writing.valid()) writing.get();
  if (next.valid()) next.wait();
  bar.clear();
  if (interrupted()) throw CommandError(ExitCode::Interrupted, "interrupted; the pictures not yet written are not written");

  std::size_t failed = 0;
  ExitCode first = ExitCode::Ok;
  for (const auto& failure : failures)
    if (failure) {
      if (failed++ == 0) first = failure->code();
    }
  std::fprintf(stderr, "ondamere: %zu done, %zu failed\n", inputs.size() - failed, failed);
  if (failed == 0) run.commit();
  return first;
}

}  // namespace ondamere::cli
