// SPDX-License-Identifier: MIT
#include "engine/filter_run.h"

#include "host/color_picker.h"
#include "host/filter_record.h"

namespace ondamere {

HostPicture FilterRun::hostPicture() const {
  const host::FilterRecord& h = *host;
  return {h.imageSize.h,
          h.imageSize.v,
          static_cast<const std::uint8_t*>(h.inData),
          h.inRowBytes,
          h.haveMask != 0,
          static_cast<const std::uint8_t*>(h.maskData),
          h.maskRowBytes};
}

Rgb FilterRun::hostColour(bool foreground) const {
  const std::uint8_t* c = foreground ? host->foreColor : host->backColor;
  return {c[0], c[1], c[2]};
}

bool FilterRun::pickHostColour(Rgb& colour) const { return host && host::pickHostColour(*host, colour); }

bool FilterRun::hasHostColourService() const { return host && host->colorServices; }

}  // namespace ondamere
