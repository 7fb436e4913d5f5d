// SPDX-License-Identifier: MIT
#pragma once
// The resource table compiled into the Linux build from resources/.
#include <cstddef>
#include <span>

namespace ondamere::platform {

struct EmbeddedResource {
  const char* type;
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

std::span<const EmbeddedResource> embeddedResources();

}  // namespace ondamere::platform
