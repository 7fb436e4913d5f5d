// SPDX-License-Identifier: MIT
#pragma once
// A file written under a temporary name beside its destination and renamed over it on commit,
// so that the destination is either untouched or complete. A symbolic link is written through to
// its target (the link stays), an existing file keeps its mode, and a destination that is not a
// regular file (a FIFO, a device) is refused. "-" stands for standard output.
#include <cstdio>
#include <string>

namespace ondamere::cli {

// The name that stands for standard input or output.
inline bool isStandardStream(const std::string& path) { return path == "-"; }

// Whether an existing destination may be replaced.
enum class Existing { Replace, Keep };

class AtomicFile {
 public:
  // Throws CommandError (ExitCode::OutputImage) when the destination cannot be replaced (or, with
  // Existing::Keep, exists) or the temporary file cannot be created.
  explicit AtomicFile(std::string destination, Existing existing = Existing::Replace);
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  std::FILE* stream() { return stream_; }
  // Flushes, syncs and renames; throws CommandError (ExitCode::OutputImage) on failure.
  void commit();

 private:
  std::string destination_;
  std::string target_;  // the file renamed over: the destination with its links followed
  std::string temporary_;
  std::FILE* stream_ = nullptr;
  Existing existing_;
  bool committed_ = false;
};

}  // namespace ondamere::cli
