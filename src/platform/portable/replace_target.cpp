// SPDX-License-Identifier: MIT
#include "platform/portable/replace_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace ondamere::platform {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel allows in one path

const char* kindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

std::string folderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ReplaceTarget replaceTarget(const std::string& path) {
  ReplaceTarget target;
  target.path = path;
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(target.path.c_str(), &info) != 0) {
      // Missing: a new file (a dangling link creates its target). Other errors show at creation.
      return target;
    }
    if (S_ISLNK(info.st_mode)) {
      if (links == kMaxLinks) {
        target.refusal = std::strerror(ELOOP);
        return target;
      }
      std::vector<char> text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
      const ssize_t n = ::readlink(target.path.c_str(), text.data(), text.size());
      if (n < 0 || static_cast<std::size_t>(n) >= text.size()) {
        target.refusal = "cannot read the symbolic link";
        return target;
      }
      std::string next(text.data(), static_cast<std::size_t>(n));
      target.path = next.front() == '/' ? next : folderOf(target.path) + next;
      continue;
    }
    if (!S_ISREG(info.st_mode)) {
      target.refusal = std::string("not a regular file (") + kindOf(info.st_mode) + ")";
      return target;
    }
    target.exists = true;
    target.mode = info.st_mode & 07777;
    target.owner = info.st_uid;
    target.group = info.st_gid;
    return target;
  }
}

void matchReplaced(int fd, const ReplaceTarget& target, mode_t newMode) {
  if (!target.exists) {
    ::fchmod(fd, newMode);
    return;
  }
  // Only a privileged writer can give the file away; others keep their own ownership.
  if (::fchown(fd, target.owner, target.group) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), target.group);
  // Without set-user-ID and set-group-ID, as a write to the file itself would clear them.
  ::fchmod(fd, target.mode & ~mode_t(S_ISUID | S_ISGID));
}

}  // namespace ondamere::platform
