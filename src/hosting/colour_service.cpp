// SPDX-License-Identifier: MIT
#include "hosting/colour_service.h"

#include <algorithm>

#include "platform/colour_chooser.h"

namespace ondamere::hosting {

host::OSErr ONDAMERE_HOST_CALL serveColourRequest(host::ColorServicesInfo* info) {
  constexpr host::OSErr kParameterError = -50;
  if (!info || info->infoSize < std::int32_t(sizeof(host::ColorServicesInfo)) ||
      info->selector != host::kColorServicesChooseColor || info->sourceSpace != host::kColorSpaceRGB)
    return kParameterError;
  platform::ColourChooserRequest request;
  for (std::size_t i = 0; i < 3; ++i)
    request.initial[i] = std::uint8_t(std::clamp<std::int16_t>(info->colorComponents[i], 0, 255));
  const auto chosen = platform::chooseColour(request);
  if (!chosen) return host::kResultCancelled;
  for (std::size_t i = 0; i < 3; ++i) info->colorComponents[i] = (*chosen)[i];
  info->resultSpace = host::kColorSpaceRGB;
  return host::kResultOk;
}

}  // namespace ondamere::hosting
