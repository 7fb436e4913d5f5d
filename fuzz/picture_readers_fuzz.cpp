// SPDX-License-Identifier: MIT
// The picture readers and the metadata reader with any bytes, as the command meets them: each
// file is read by the reader its first bytes choose (JPEG, TIFF, WebP, HEIF and AVIF; PNG has a
// target of its own), and its metadata read with the picture turned upright. A reader may refuse
// a file but must not crash, leak or take more than the pixel limit allows.
#include <cstdint>
#include <cstdio>

#include "pictures/codecs.h"
#include "pictures/metadata.h"
#include "pictures/orientation.h"
#include "pictures/picture_limits.h"

using namespace ondamere::cli;

namespace ondamere::cli {
void noteEightBits(const std::string&) {}
}  // namespace ondamere::cli

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  setMaxPixels(std::uint64_t{1} << 22);  // larger pictures only cost memory here
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (!file) return 0;
  for (const Want want : {Want::Colour, Want::Grey}) {
    std::rewind(file);
    try {
      Image image;
      switch (pictureKind(data, size)) {
        case PictureKind::Jpeg: image = readJpeg(file, "fuzz", want, ExitCode::InputImage); break;
        case PictureKind::Tiff: image = readTiff(file, "fuzz", want, ExitCode::InputImage); break;
        case PictureKind::Webp: image = readWebp(file, "fuzz", want, ExitCode::InputImage); break;
        case PictureKind::Heif: image = readHeif(file, "fuzz", want, ExitCode::InputImage); break;
        default: break;
      }
      const Metadata metadata = readMetadata(data, size, true);
      image = upright(std::move(image), metadata.orientation);
      if (!metadata.iptc.empty()) photoshopResources(metadata.iptc);
    } catch (const CommandError&) {
    }
  }
  std::fclose(file);
  return 0;
}
