// SPDX-License-Identifier: MIT
#pragma once
// The 64-byte preset record: the stored form of a ParameterSet (built-in presets, user presets,
// "Last Used", and the first 64 bytes of every SettingsBlock).
//
//   bytes 0-3   checksum over bytes 4 to 63, unsigned 32-bit little-endian
//   byte  4     format version (3); any other version is invalid
//   byte  5     revision (2); 0 and 1 are older revisions, converted when unpacked
//   bytes 6-36  the parameters, stream bits 48 to 290 in kStreamOrder (bit_stream.h)
//   byte  63    bit 0: the user mark
// Records are read and written field by field through the bit stream, never as a struct.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "presets/parameter_controls.h"
#include "presets/parameter_set.h"
#include "presets/settings_block.h"

namespace ondamere {

inline constexpr std::uint8_t kRecordVersion = 3;
inline constexpr std::uint8_t kRecordRevision = 2;
inline constexpr std::size_t kStreamStart = 48;          // first stream bit: byte 6
inline constexpr std::size_t kUserMarkByte = kRecordSize - 1;
inline constexpr std::uint8_t kUserMark = 0x01;

using Record = std::span<std::uint8_t, kRecordSize>;
using ConstRecord = std::span<const std::uint8_t, kRecordSize>;

inline Record recordOf(SettingsBlock& block) { return Record(block.bytes.data(), kRecordSize); }
inline ConstRecord recordOf(const SettingsBlock& block) { return ConstRecord(block.bytes.data(), kRecordSize); }

// One field of the stream: which parameter, how many bits.
struct PackingPair {
  std::uint8_t index;
  std::uint8_t width;
};
inline constexpr std::uint8_t kPackingEnd = 0xFF;
inline constexpr std::size_t kMaxPackingPairs = 58;  // traversals stop here even without a marker
using PackingTable = std::span<const PackingPair>;

// The stream's fields, in kStreamOrder with each parameter's width, then the end marker.
constexpr std::array<PackingPair, kParamCount + 1> packingTableOf(const std::array<ParamIndex, kParamCount>& order) {
  std::array<PackingPair, kParamCount + 1> table{};
  for (std::size_t i = 0; i < order.size(); ++i)
    table[i] = {static_cast<std::uint8_t>(order[i]), static_cast<std::uint8_t>(kParams[order[i]].bits)};
  table[kParamCount] = {kPackingEnd, 0};
  return table;
}
inline constexpr auto kPackingTable = packingTableOf(kStreamOrder);
static_assert(kPackingTable.size() <= kMaxPackingPairs, "traversals stop at kMaxPackingPairs");
static_assert(kStreamStart + kStreamBits <= 8 * kUserMarkByte, "the stream ends before the user mark's byte");

// The shift step shared with the waveform diagrams' change hash: 11 times, shift left by one
// and set bit 0 to the old bit 30.
constexpr std::uint32_t diagramMix(std::uint32_t x) {
  for (int i = 0; i < 11; ++i) x = x << 1 | (x >> 30 & 1u);
  return x;
}

// Checksum over bytes 4 to length - 1; 0 for 4 bytes or fewer.
constexpr std::uint32_t recordChecksum(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0;
  for (std::size_t i = 4; i < bytes.size(); ++i) c = (diagramMix(c) ^ 0x55u) + bytes[i];
  return c;
}

std::uint32_t storedChecksum(ConstRecord record);
void storeChecksum(Record record);  // bytes 0 to 3 = the checksum of the record

// Makes `bytes` (a record of its store's size, at most kRecordSize) ready to store: the user mark
// in its last byte set or cleared, bytes 4 and 5 = version and revision, then the checksum.
void sealRecord(std::span<std::uint8_t> bytes, bool userMark, std::uint8_t versionByte = kRecordVersion,
                std::uint8_t revisionByte = kRecordRevision);

// The stored checksum is right and the version byte is `versionByte`; the revision is not tested.
bool isValidRecord(ConstRecord record, std::uint8_t versionByte = kRecordVersion);

// Record to parameters: every table field read whole (zero-extended), then the conversion of
// older revisions when byte 5 is below 2. Accepts any bit pattern.
void unpackRecord(ConstRecord record, ParameterSet& params, PackingTable table = kPackingTable);

// Brings parameters unpacked from a revision 0 or 1 record to the current meaning.
void convertOldRevision(ParameterSet& params);

// Parameters to record: the low `width` bits of each table field, byte 5 = `revisionByte`, then
// the checksum. Byte 4 and the bits outside the stream (the user mark) are left as they are.
void packParameters(const ParameterSet& params, Record record, std::uint8_t revisionByte = kRecordRevision,
                    PackingTable table = kPackingTable);

// The controls' values become `params` and the record (as packParameters). Without controls it
// does what unpackRecord does.
void packFromControls(ParameterControls* controls, Record record, ParameterSet& params,
                      std::uint8_t revisionByte = kRecordRevision, PackingTable table = kPackingTable);

// Every table parameter is handed to its control; nothing happens without controls.
void applyToControls(ParameterControls* controls, const ParameterSet& params, PackingTable table = kPackingTable);

}  // namespace ondamere
