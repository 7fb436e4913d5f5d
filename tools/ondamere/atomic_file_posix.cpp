/*
 * Creates a temporary file in the destination's own directory, hands out its stream for writing,
 * and on commit syncs it and renames it over the destination. Sharing the directory matters
 * because rename does not work across file systems. The caller writes everything first and then
 * calls commit once, since commit closes the stream. Leaving without a successful commit makes the
 * destructor unlink the temporary file.
 */
#include "atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "exit_status.h"

namespace ondamere::cli {
namespace {

[[noreturn]] void fail(const std::string& path, const char* what, int error) {
  throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + what + ": " + std::strerror(error));
}

// New files get the usual permissions: everyone may read and write, less the umask.
mode_t creationMode() {
  // The umask can be read only by setting it, so it is put back at once. With a umask of 022 the
  // result is 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(std::string destination) : destination_(std::move(destination)) {
  std::string::size_type slash = destination_.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : destination_.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? destination_ : destination_.substr(slash + 1);
  std::string pattern = dir + "." + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp writes the chosen name into the buffer and creates the file with mode 0600, hence the
  // fchmod below.
  int fd = ::mkstemp(name.data());
  if (fd < 0) fail(destination_, "cannot create a temporary file", errno);
  temporary_ = name.data();
  ::fchmod(fd, creationMode());
  stream_ = ::fdopen(fd, "wb");
  if (!stream_) {
    // Saved first, because close and unlink may change errno.
    int error = errno;
    ::close(fd);
    ::unlink(temporary_.c_str());
    fail(destination_, "cannot open the temporary file", error);
  }
}

AtomicFile::~AtomicFile() {
  if (stream_) std::fclose(stream_);
  if (!committed_) ::unlink(temporary_.c_str());
}

void AtomicFile::commit() {
  std::FILE* stream = stream_;
  // Cleared so that the destructor does not close the stream again if fail throws.
  stream_ = nullptr;
  errno = 0;
  // ferror catches a write that failed earlier; fsync puts the data on disk before the name points
  // to it.
  bool flushed = std::fflush(stream) == 0 && !std::ferror(stream) && ::fsync(::fileno(stream)) == 0;
  int error = errno;
  if (std::fclose(stream) != 0 && flushed) {
    flushed = false;
    error = errno;
  }
  if (!flushed) fail(destination_, "write failed", error ? error : EIO);
  if (::rename(temporary_.c_str(), destination_.c_str()) != 0) fail(destination_, "cannot rename the temporary file", errno);
  committed_ = true;
}

}  // namespace ondamere::cli
