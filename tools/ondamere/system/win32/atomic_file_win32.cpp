// SPDX-License-Identifier: MIT
// The atomic file of the Windows build: a temporary file beside the destination, flushed to disk
// and moved over it with MoveFileEx (rename does not replace an existing file on Windows).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "system/atomic_file.h"
#include "commands/exit_status.h"
#include "system/interrupt.h"

namespace ondamere::cli {
namespace {

[[noreturn]] void fail(const std::string& path, const char* what, const std::string& why) {
  throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + what + ": " + why);
}

std::string lastError() { return "error " + std::to_string(GetLastError()); }

}  // namespace

AtomicFile::AtomicFile(std::string destination, Existing existing)
    : destination_(std::move(destination)), existing_(existing) {
  if (isStandardStream(destination_)) {
    _setmode(_fileno(stdout), _O_BINARY);
    stream_ = stdout;
    return;
  }
  if (existing_ == Existing::Keep && GetFileAttributesA(destination_.c_str()) != INVALID_FILE_ATTRIBUTES)
    throw CommandError(ExitCode::OutputImage, destination_ + " exists; --overwrite replaces it");
  std::string::size_type slash = destination_.find_last_of("\\/");
  std::string dir = slash == std::string::npos ? std::string(".") : destination_.substr(0, slash + 1);
  char name[MAX_PATH];
  if (GetTempFileNameA(dir.c_str(), "ond", 0, name) == 0)
    fail(destination_, "cannot create a temporary file", lastError());
  temporary_ = name;
  stream_ = std::fopen(temporary_.c_str(), "wb");
  if (!stream_) {
    int error = errno;
    DeleteFileA(temporary_.c_str());
    fail(destination_, "cannot open the temporary file", std::strerror(error));
  }
}

AtomicFile::~AtomicFile() {
  if (temporary_.empty()) return;  // standard output
  if (stream_) std::fclose(stream_);
  if (!committed_) DeleteFileA(temporary_.c_str());
}

void AtomicFile::commit() {
  if (interrupted()) throw CommandError(ExitCode::Interrupted, "interrupted; nothing written");
  std::FILE* stream = stream_;
  stream_ = nullptr;
  if (temporary_.empty()) {
    if (std::fflush(stream) != 0 || std::ferror(stream)) fail("standard output", "write failed", std::strerror(EIO));
    committed_ = true;
    return;
  }
  bool flushed = std::fflush(stream) == 0 && !std::ferror(stream) && _commit(_fileno(stream)) == 0;
  if (std::fclose(stream) != 0) flushed = false;
  if (!flushed) fail(destination_, "write failed", std::strerror(errno ? errno : EIO));
  const DWORD replace = existing_ == Existing::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
  if (!MoveFileExA(temporary_.c_str(), destination_.c_str(), replace | MOVEFILE_WRITE_THROUGH))
    fail(destination_, "cannot rename the temporary file", lastError());
  committed_ = true;
}

}  // namespace ondamere::cli
