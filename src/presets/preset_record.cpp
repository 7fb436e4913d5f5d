// SPDX-License-Identifier: MIT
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
static_assert(streamBits(kPackingTable) == kStreamBits, "the packing table stores every parameter's bits");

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

void sealRecord(std::span<std::uint8_t> bytes, bool userMark, std::uint8_t versionByte, std::uint8_t revisionByte) {
  if (bytes.size() < 6) return;
  std::uint8_t& markByte = bytes.back();
  markByte = userMark ? std::uint8_t(markByte | kUserMark) : std::uint8_t(markByte & ~kUserMark);
  bytes[4] = versionByte;
  bytes[5] = revisionByte;
  const std::uint32_t checksum = recordChecksum(bytes);
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(checksum >> (8 * i));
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
  auto part = [&](int index, const SubFields& fields, int which) {
    return std::int32_t(subFieldOf(std::uint32_t(params[static_cast<std::size_t>(index)]), fields[which]));
  };
  params[shadowContrast] = part(differentialShadowing, kPadFields, 1) + part(differentialShadowing, kPadFields, 0);
  const std::int32_t h = part(lighting, kPadFields, 0);
  const std::int32_t w = part(lighting, kPadFields, 1);
  params[lighting] = h < w ? packTwo(kPadFields, 25, w) : packTwo(kPadFields, h, 25);  // the light leaves the corner for an edge's middle
  if (part(brightness, kTwoKnobFields, 1) < 15)  // a second knob below 15 moves up to 15
    params[brightness] = std::int32_t(withSubField(std::uint32_t(part(brightness, kTwoKnobFields, 0)), kTwoKnobFields[1], 15));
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
