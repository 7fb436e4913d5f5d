// SPDX-License-Identifier: MIT
// Resources of the Linux build: the table embedded from resources/.
#include "platform/resources.h"

#include <strings.h>

#include "platform/portable/embedded_resources.h"

namespace ondamere::platform {
namespace {
bool sameName(std::string_view a, const char* b) {
  std::string_view bv(b);
  return a.size() == bv.size() && ::strncasecmp(a.data(), b, a.size()) == 0;
}
}  // namespace

std::span<const std::uint8_t> loadResource(std::string_view type, std::string_view name) {
  for (const EmbeddedResource& r : embeddedResources())
    if (sameName(type, r.type) && sameName(name, r.name))
      return {reinterpret_cast<const std::uint8_t*>(r.data), r.size};
  return {};
}

std::vector<std::string> resourceNames(std::string_view type) {
  std::vector<std::string> names;
  for (const EmbeddedResource& r : embeddedResources())
    if (sameName(type, r.type)) names.emplace_back(r.name);
  return names;
}

}  // namespace ondamere::platform
