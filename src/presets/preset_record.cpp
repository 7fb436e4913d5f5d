#include "presets/preset_record.h"

#include "presets/bit_stream.h"

namespace ondamere {
namespace {

constexpr int streamBits(PackingTable table) {
  int bits = 0;
  for (std::size_t i = 0; i < table.size() && i < kMaxPackingPairs && table[i].index != kPackingEnd; ++i)
    bits += table[i].width;
  return bits;
}
static_assert(streamBits(kPackingTable) == 243, "the stream holds bits 48 to 290");

constexpr bool widthsMatchParameters() {
  for (const PackingPair& p : kPackingTable)
    if (p.index != kPackingEnd && (p.index >= kParamCount || p.width != kParams[p.index].bits)) return false;
  return true;
}
static_assert(widthsMatchParameters(), "the packing table and the parameter table disagree");

// Calls f(pair) for each table pair up to the end marker. Pairs whose index lies outside the
// ParameterSet still take their bits, so the fields after them stay in place.
template <class F>
void forEachPair(PackingTable table, F f) {
  for (std::size_t i = 0; i < table.size() && i < kMaxPackingPairs; ++i) {
    if (table[i].index == kPackingEnd) return;
    f(table[i]);
  }
}

bool inParameterSet(const PackingPair& p) { return p.index < kParamSlots; }

}  // namespace

std::uint32_t storedChecksum(ConstRecord record) {
  return record[0] | record[1] << 8 | record[2] << 16 | static_cast<std::uint32_t>(record[3]) << 24;
}

void storeChecksum(Record record) {
  const std::uint32_t c = recordChecksum(record);
  for (int i = 0; i < 4; ++i) record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c >> (8 * i));
}

bool isValidRecord(ConstRecord record, std::uint8_t versionByte) {
  return storedChecksum(record) == recordChecksum(record) && record[4] == versionByte;
}

void unpackRecord(ConstRecord record, ParameterSet& params, PackingTable table) {
  std::size_t position = kStreamStart;
  forEachPair(table, [&](const PackingPair& p) {
    const std::uint32_t value = readBits(record, position, p.width);
    if (inParameterSet(p)) params[p.index] = static_cast<std::int32_t>(value);
  });
  if (record[5] < 2) convertOldRevision(params);
}

// Revisions 0 and 1 had no visibility or transparency switches, a view angle of twice the scale,
// a two-dimensional shadowing pad instead of the contrast slider, a light that could sit in a
// corner, a darker brightness floor, and no rotation or expansion.
void convertOldRevision(ParameterSet& params) {
  params[wave1Visibility] = 2;
  params[wave2Visibility] = 2;
  params[transparencyMask] = 0;
  params[viewAngle] /= 2;
  const std::int32_t shadow = params[differentialShadowing];
  params[shadowContrast] = (shadow >> 7 & 0x7F) + (shadow & 0x7F);
  const std::int32_t h = params[lighting] & 0x7F;
  const std::int32_t w = params[lighting] >> 7 & 0x7F;
  params[lighting] = h < w ? w * 128 + 25 : h + 3200;
  if ((params[brightness] & 0x3FE00) < 7680) params[brightness] = (params[brightness] & 0x1FF) | 0x1E00;
  params[wave1Rotate] = 50;
  params[wave2Rotate] = 50;
  params[wave1Expand] = 50;
  params[wave2Expand] = 50;
}

void packParameters(const ParameterSet& params, Record record, std::uint8_t revisionByte, PackingTable table) {
  std::size_t position = kStreamStart;
  forEachPair(table, [&](const PackingPair& p) {
    const auto value = inParameterSet(p) ? static_cast<std::uint32_t>(params[p.index]) : 0u;
    writeBits(record, position, p.width, value);
  });
  record[5] = revisionByte;
  storeChecksum(record);
}

void packFromControls(ParameterControls* controls, Record record, ParameterSet& params, std::uint8_t revisionByte,
                      PackingTable table) {
  if (!controls) {
    unpackRecord(record, params, table);
    return;
  }
  forEachPair(table, [&](const PackingPair& p) {
    if (inParameterSet(p)) params[p.index] = controls->getValue(p.index);
  });
  packParameters(params, record, revisionByte, table);
}

void applyToControls(ParameterControls* controls, const ParameterSet& params, PackingTable table) {
  if (!controls) return;
  forEachPair(table, [&](const PackingPair& p) {
    if (inParameterSet(p)) controls->setValue(p.index, params[p.index]);
  });
}

}  // namespace ondamere
