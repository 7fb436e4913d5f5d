// SPDX-License-Identifier: MIT
// The settings file reader with any bytes: it reads as far as the file is sound, and what it
// read writes back to the same bytes (a sound file) or to a file that reads back whole.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/portable/settings_file.h"

using namespace ondamere::platform::settings;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const ParsedFile parsed = parseFile(bytes);
  if (parsed.damageOffset > size || (parsed.damage.empty() && parsed.damageOffset != 0)) std::abort();
  const std::vector<std::uint8_t> written = serializeFile(parsed.values);
  if (parsed.damage.empty() && !std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) std::abort();
  const ParsedFile reread = parseFile(written);
  if (!reread.damage.empty() || reread.values.size() != parsed.values.size()) std::abort();
  for (std::size_t i = 0; i < reread.values.size(); ++i) {
    const Value& a = reread.values[i];
    const Value& b = parsed.values[i];
    if (a.key != b.key || a.name != b.name || a.type != b.type || a.data != b.data) std::abort();
  }
  return 0;
}
