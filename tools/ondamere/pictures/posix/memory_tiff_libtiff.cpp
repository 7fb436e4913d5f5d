// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstring>

#include "pictures/posix/memory_tiff.h"

namespace ondamere::cli {
namespace {

MemoryTiff& of(thandle_t h) { return *static_cast<MemoryTiff*>(h); }

tmsize_t readBytes(thandle_t h, void* to, tmsize_t size) {
  MemoryTiff& f = of(h);
  const std::uint64_t left = f.at < f.bytes->size() ? f.bytes->size() - f.at : 0;
  const std::uint64_t n = std::min<std::uint64_t>(left, static_cast<std::uint64_t>(size));
  if (n > 0) std::memcpy(to, f.bytes->data() + f.at, n);
  f.at += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t writeBytes(thandle_t h, void* from, tmsize_t size) {
  MemoryTiff& f = of(h);
  const std::uint64_t end = f.at + static_cast<std::uint64_t>(size);
  if (end > f.bytes->size()) f.bytes->resize(end);
  std::memcpy(f.bytes->data() + f.at, from, static_cast<std::size_t>(size));
  f.at = end;
  return size;
}

toff_t seekTo(thandle_t h, toff_t offset, int whence) {
  MemoryTiff& f = of(h);
  const std::uint64_t base = whence == SEEK_CUR ? f.at : whence == SEEK_END ? f.bytes->size() : 0;
  f.at = base + offset;
  return f.at;
}

int closeNothing(thandle_t) { return 0; }
toff_t sizeOf(thandle_t h) { return of(h).bytes->size(); }
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

}  // namespace

TIFF* openMemoryTiff(MemoryTiff& file, const char* mode) {
  return TIFFClientOpen("memory", mode, &file, readBytes, writeBytes, seekTo, closeNothing, sizeOf, mapNothing,
                        unmapNothing);
}

}  // namespace ondamere::cli
