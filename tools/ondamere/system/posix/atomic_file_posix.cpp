// SPDX-License-Identifier: MIT
#include "system/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "commands/exit_status.h"
#include "platform/portable/replace_target.h"
#include "system/interrupt.h"
#include "system/temporaries.h"

namespace ondamere::cli {
namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what, int error) {
  throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + what + ": " + std::strerror(error));
}

// New files get the usual permissions: everyone may read and write, less the umask. Read once:
// the umask can only be read by changing it, which must not race with files written meanwhile.
mode_t creationMode() {
  static const mode_t mode = [] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }();
  return mode;
}

}  // namespace

AtomicFile::AtomicFile(std::string destination, Existing existing)
    : destination_(std::move(destination)), existing_(existing) {
  if (isStandardStream(destination_)) {
    stream_ = stdout;
    return;
  }
  const platform::ReplaceTarget target = platform::replaceTarget(destination_);
  if (!target.refusal.empty())
    throw CommandError(ExitCode::OutputImage, "cannot write " + destination_ + ": " + target.refusal);
  target_ = target.path;
  if (existing_ == Existing::Keep && target.exists)
    throw CommandError(ExitCode::OutputImage, destination_ + " exists; --overwrite replaces it");
  removeStaleTemporaries(target_);
  std::string pattern = temporaryPrefix(target_) + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) fail(destination_, "cannot create a temporary file", errno);
  temporary_ = name.data();
  platform::matchReplaced(fd, target, creationMode());
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    int error = errno;
    ::close(fd);
    ::unlink(temporary_.c_str());
    fail(destination_, "cannot open the temporary file", error);
  }
}

AtomicFile::~AtomicFile() {
  if (temporary_.empty()) return;  // standard output
  if (stream_) std::fclose(stream_);
  if (!committed_) ::unlink(temporary_.c_str());
}

void AtomicFile::commit() {
  if (interrupted()) throw CommandError(ExitCode::Interrupted, "interrupted; nothing written");
  std::FILE* stream = stream_;
  stream_ = nullptr;
  errno = 0;
  if (temporary_.empty()) {
    if (std::fflush(stream) != 0 || std::ferror(stream)) fail("standard output", "write failed", errno ? errno : EIO);
    committed_ = true;
    return;
  }
  bool flushed = std::fflush(stream) == 0 && !std::ferror(stream) && ::fsync(::fileno(stream)) == 0;
  int error = errno;
  if (std::fclose(stream) != 0 && flushed) {
    flushed = false;
    error = errno;
  }
  if (!flushed) fail(destination_, "write failed", error ? error : EIO);
  if (existing_ == Existing::Keep) {
    // A link fails, where a rename would replace, when the file appeared meanwhile.
    if (::link(temporary_.c_str(), target_.c_str()) != 0) {
      if (errno == EEXIST) throw CommandError(ExitCode::OutputImage, destination_ + " exists; --overwrite replaces it");
      fail(destination_, "cannot link the temporary file", errno);
    }
    ::unlink(temporary_.c_str());
  } else if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    fail(destination_, "cannot rename the temporary file", errno);
  }
  committed_ = true;
}

}  // namespace ondamere::cli
