// SPDX-License-Identifier: MIT
#pragma once
// Where a file written under a temporary name and renamed over `path` must go so that the rename
// replaces what the user means: through symbolic links to the file they name (the links stay), with
// that file's mode and owner. Anything but a regular file (a FIFO, a device, a folder) is refused,
// as renaming over it would replace it with a plain file.
#include <sys/types.h>

#include <string>

namespace ondamere::platform {

struct ReplaceTarget {
  std::string path;     // the file to rename over: `path` with its links followed
  bool exists = false;  // a regular file is there now
  mode_t mode = 0;      // its permission bits, when it exists
  uid_t owner = 0;
  gid_t group = 0;
  std::string refusal;  // why it cannot be replaced ("not a regular file (a FIFO)"), or empty
};

ReplaceTarget replaceTarget(const std::string& path);

// Gives the temporary file `fd` the mode (less set-user-ID and set-group-ID) and, where allowed,
// the owner of the file it replaces; a new file gets `newMode`.
void matchReplaced(int fd, const ReplaceTarget& target, mode_t newMode);

}  // namespace ondamere::platform
