// SPDX-License-Identifier: MIT
// Record decoding with any bytes: validity, unpacking (also through a packing table taken from the
// input) and the round trip back into the record.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "presets/preset_record.h"

using namespace ondamere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, kRecordSize> record{};
  std::memcpy(record.data(), data, std::min(size, kRecordSize));
  (void)isValidRecord(record);

  ParameterSet params{};
  unpackRecord(record, params);
  for (int i = kParamCount; i < kParamSlots; ++i)
    if (params[static_cast<std::size_t>(i)] != 0) std::abort();

  // Packing what was unpacked gives back the same stream bits and the same parameters.
  if (record[5] >= 2) {
    std::array<std::uint8_t, kRecordSize> again = record;
    packParameters(params, again, record[5]);
    if (std::memcmp(again.data() + 6, record.data() + 6, kRecordSize - 6) != 0) std::abort();
    if (!isValidRecord(again, again[4])) std::abort();
    ParameterSet back{};
    unpackRecord(again, back);
    if (back != params) std::abort();
  }

  // Whatever follows the record is a packing table: nothing may leave the record or the set.
  if (size > kRecordSize) {
    std::vector<PackingPair> table;
    for (std::size_t i = kRecordSize; i + 1 < size; i += 2) table.push_back({data[i], data[i + 1]});
    ParameterSet any{};
    unpackRecord(record, any, table);
    packParameters(any, record, 2, table);
  }
  return 0;
}
