// The atomic file of the Windows build: a temporary file beside the destination, flushed to disk
// and moved over it with MoveFileEx (rename does not replace an existing file on Windows).
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "atomic_file.h"
#include "exit_status.h"

namespace ondamere::cli {
namespace {

[[noreturn]] void fail(const std::string& path, const char* what, const std::string& why) {
  throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + what + ": " + why);
}

// Reads the calling thread's last error, so it belongs directly after the call that failed.
std::string lastError() { return "error " + std::to_string(GetLastError()); }

}  // namespace

AtomicFile::AtomicFile(std::string destination) : destination_(std::move(destination)) {
  // Windows accepts both separators. A bare name has none, and its temporary file goes into the
  // current directory.
  std::string::size_type slash = destination_.find_last_of("\\/");
  std::string dir = slash == std::string::npos ? std::string(".") : destination_.substr(0, slash + 1);
  char name[MAX_PATH];
  // With 0 as its number, the call picks a free name and creates the empty file, which fopen then
  // opens.
  if (GetTempFileNameA(dir.c_str(), "ond", 0, name) == 0)
    fail(destination_, "cannot create a temporary file", lastError());
  temporary_ = name;
  stream_ = std::fopen(temporary_.c_str(), "wb");
  if (!stream_) {
    // Kept before the delete, so the message tells why fopen failed.
    int error = errno;
    DeleteFileA(temporary_.c_str());
    fail(destination_, "cannot open the temporary file", std::strerror(error));
  }
}

AtomicFile::~AtomicFile() {
  // Closed first, because Windows would refuse to delete the file while this stream holds it open.
  if (stream_) std::fclose(stream_);
  if (!committed_) DeleteFileA(temporary_.c_str());
}

void AtomicFile::commit() {
  std::FILE* stream = stream_;
  // The destructor must not close the stream a second time when fail throws.
  stream_ = nullptr;
  bool flushed = std::fflush(stream) == 0 && !std::ferror(stream) && _commit(_fileno(stream)) == 0;
  if (std::fclose(stream) != 0) flushed = false;
  if (!flushed) fail(destination_, "write failed", std::strerror(errno ? errno : EIO));
  // The stream is already closed here, as the move needs. Write-through makes the call wait until
  // the move has reached the disk.
  if (!MoveFileExA(temporary_.c_str(), destination_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    fail(destination_, "cannot rename the temporary file", lastError());
  // Set last, so that after a failed move the destructor still deletes the temporary file.
  committed_ = true;
}

}  // namespace ondamere::cli
