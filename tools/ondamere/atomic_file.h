#pragma once
// A file written under a temporary name beside its destination and renamed over it on commit,
// so that the destination is either untouched or complete.
#include <cstdio>
#include <string>

namespace ondamere::cli {

class AtomicFile {
 public:
  // Throws CommandError (ExitCode::OutputImage) when the temporary file cannot be created.
  explicit AtomicFile(std::string destination);
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  std::FILE* stream() { return stream_; }
  // Flushes, syncs and renames; throws CommandError (ExitCode::OutputImage) on failure.
  void commit();

 private:
  std::string destination_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
  bool committed_ = false;
};

}  // namespace ondamere::cli
