// SPDX-License-Identifier: MIT
#include "pictures/metadata.h"

namespace ondamere::cli {

Metadata keptBy(const Metadata& kept, Keep rule) {
  Metadata m;
  if (rule == Keep::Nothing) return m;
  m.icc = kept.icc;
  if (rule == Keep::Profile) return m;
  m.exif = kept.exif;
  m.xmp = kept.xmp;
  m.iptc = kept.iptc;
  m.orientation = kept.orientation;
  return m;
}

}  // namespace ondamere::cli
