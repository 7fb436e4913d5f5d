// SPDX-License-Identifier: MIT
#include "presets/preset_record.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "presets/bit_stream.h"
#include "presets/builtin_record.h"

namespace ondamere {
namespace {

using Bytes = std::array<std::uint8_t, kRecordSize>;

// A record with a correct checksum for the given version and revision bytes.
Bytes sealed(Bytes record, std::uint8_t version, std::uint8_t revision) {
  record[4] = version;
  record[5] = revision;
  storeChecksum(record);
  return record;
}

Bytes packedFrom(const ParameterSet& params, std::uint8_t revision = kRecordRevision) {
  Bytes record{};
  record[4] = kRecordVersion;
  packParameters(params, record, revision);
  return record;
}

TEST(BitStream, FillsEachByteFromItsTopBitAndValuesFromTheirLowBit) {
  std::array<std::uint8_t, 3> bytes{};
  std::size_t position = 6;
  writeBits(bytes, position, 5, 0b10011);  // stream bits 6..10: 1 1 0 0 1
  EXPECT_EQ(position, 11u);
  EXPECT_EQ(bytes[0], 0b00000011);
  EXPECT_EQ(bytes[1], 0b00100000);
  position = 6;
  EXPECT_EQ(readBits(bytes, position, 5), 0b10011u);
  // Bits beyond the buffer read as 0 and are dropped when written.
  position = 20;
  writeBits(bytes, position, 8, 0xFF);
  EXPECT_EQ(bytes[2], 0x0F);
  position = 20;
  EXPECT_EQ(readBits(bytes, position, 8), 0x0Fu);
}

TEST(RecordChecksum, FollowsTheShiftStep) {
  EXPECT_EQ(diagramMix(0), 0u);
  EXPECT_EQ(diagramMix(1), 1u << 11);
  EXPECT_EQ(diagramMix(0x40000000), 0x400u);  // bit 30 comes back at bit 0, then moves up
  EXPECT_EQ(recordChecksum(Bytes{}), 0x8550AA00u);
  EXPECT_EQ(recordChecksum(std::span<const std::uint8_t>(Bytes{}.data(), 4)), 0u);
}

TEST(RecordValidity, NeedsTheChecksumAndVersionThree) {
  EXPECT_FALSE(isValidRecord(Bytes{})) << "all zero: checksum 0 is wrong and the version is 0";
  Bytes zeroWithChecksum{};
  storeChecksum(zeroWithChecksum);
  EXPECT_EQ(storedChecksum(zeroWithChecksum), 0x8550AA00u);
  EXPECT_FALSE(isValidRecord(zeroWithChecksum)) << "right checksum, version 0";
  EXPECT_FALSE(isValidRecord(sealed(Bytes{}, 4, 2)));
  EXPECT_TRUE(isValidRecord(sealed(Bytes{}, 3, 7)));
  Bytes broken = sealed(Bytes{}, 3, 2);
  broken[40] ^= 0x10;
  EXPECT_FALSE(isValidRecord(broken));
}

TEST(BuiltinPresets, PackToRecordsWithTheStoredChecksums) {
  for (const auto& preset : test::kBuiltinTable) {
    SCOPED_TRACE(std::string(preset.file));
    const Bytes record = test::packBuiltin(preset);
    EXPECT_EQ(storedChecksum(record), preset.checksum);
    EXPECT_TRUE(isValidRecord(record));
    EXPECT_EQ(record[5], 2);
    ParameterSet params{};
    unpackRecord(record, params);
    EXPECT_EQ(params, test::parametersOf(preset));
  }
}

TEST(Unpack, RevisionSevenIsNotConverted) {
  const ParameterSet original = test::parametersOf(test::kBuiltinTable[0]);
  Bytes record = packedFrom(original, 7);
  ASSERT_TRUE(isValidRecord(record));
  ParameterSet params{};
  unpackRecord(record, params);
  EXPECT_EQ(params, original);
}

TEST(Unpack, ConvertsRevisionOne) {
  ParameterSet stored = test::parametersOf(test::kBuiltinTable[0]);  // lighting 2560, brightness 7780
  stored[viewAngle] = 81;
  stored[wave1Visibility] = 0;
  stored[transparencyMask] = 2;
  ParameterSet params{};
  unpackRecord(packedFrom(stored, 1), params);

  ParameterSet expected = stored;
  expected[shadowContrast] = 39;  // 1436: horizontal 28 + vertical 11
  expected[wave1Visibility] = expected[wave2Visibility] = 2;
  expected[transparencyMask] = 0;
  expected[viewAngle] = 40;
  expected[wave1Rotate] = expected[wave2Rotate] = expected[wave1Expand] = expected[wave2Expand] = 50;
  expected[lighting] = 2585;  // (0, 20) keeps its vertical 20, horizontal moves to 25
  EXPECT_EQ(params, expected) << "brightness 7780 has second knob 15 and is kept";
}

TEST(Unpack, ConvertsLightAndBrightnessOfOldRecords) {
  struct Case {
    std::int32_t lighting, brightness, wantLighting, wantBrightness;
  };
  const Case cases[] = {
      {20 * 128 + 30, 100, 30 + 3200, 100 | 0x1E00},     // horizontal larger: vertical to the centre
      {10 * 128 + 10, 14 << 9 | 80, 10 + 3200, 80 | 0x1E00},  // tie: horizontal stays
      {0, 15 << 9 | 90, 3200, 15 << 9 | 90},             // second knob 15 is kept
      {50 << 7, 100 << 9, 50 * 128 + 25, 100 << 9},
  };
  for (const Case& c : cases) {
    ParameterSet params{};
    params[lighting] = c.lighting;
    params[brightness] = c.brightness;
    convertOldRevision(params);
    EXPECT_EQ(params[lighting], c.wantLighting) << c.lighting;
    EXPECT_EQ(params[brightness], c.wantBrightness) << c.brightness;
  }
}

TEST(Unpack, AcceptsAnyBitPattern) {
  Bytes record;
  record.fill(0xFF);
  record[5] = 2;
  ParameterSet params{};
  unpackRecord(record, params);
  for (const ParamInfo& p : kParams) EXPECT_EQ(params[p.index], maxStoredValue(p.index)) << p.name;
  for (int i = kParamCount; i < kParamSlots; ++i) EXPECT_EQ(params[static_cast<std::size_t>(i)], 0);
}

TEST(Pack, KeepsTheVersionByteTheUserMarkAndTheUnusedBytes) {
  Bytes record{};
  record[4] = 9;
  record[40] = 0xA5;
  record[kUserMarkByte] = kUserMark;
  ParameterSet params{};
  params[wave1Intensity] = 100;
  packParameters(params, record);
  EXPECT_EQ(record[4], 9);
  EXPECT_EQ(record[5], kRecordRevision);
  EXPECT_EQ(record[40], 0xA5);
  EXPECT_EQ(record[kUserMarkByte], kUserMark);
  EXPECT_EQ(storedChecksum(record), recordChecksum(record));
}

TEST(Pack, TooWideValuesLoseTheirHighBits) {
  ParameterSet params{};
  params[brightness] = 130 << 9 | 300;  // second knob 130 keeps 7 bits: 2
  params[wave1PlacementV] = 300;        // fits in 9 bits
  params[wave1Shape] = 65;              // 6 bits: 1
  ParameterSet back{};
  unpackRecord(packedFrom(params), back);
  EXPECT_EQ(back[brightness], 2 << 9 | 300);
  EXPECT_EQ(back[wave1PlacementV], 300);
  EXPECT_EQ(back[wave1Shape], 1);
}

class FakeControls : public ParameterControls {
 public:
  std::array<std::int32_t, kParamCount> values{};
  std::vector<int> calls;
  std::int32_t getValue(int index) override {
    calls.push_back(index);
    return values[static_cast<std::size_t>(index)];
  }
  void setValue(int index, std::int32_t value) override {
    calls.push_back(index);
    values[static_cast<std::size_t>(index)] = value;
  }
};

TEST(Controls, PackAndApplyWalkTheTableInStreamOrder) {
  FakeControls controls;
  const ParameterSet preset = test::parametersOf(test::kBuiltinTable[3]);
  applyToControls(&controls, preset);
  std::vector<int> streamOrder;
  for (const PackingPair& p : kPackingTable)
    if (p.index != kPackingEnd) streamOrder.push_back(p.index);
  EXPECT_EQ(controls.calls, streamOrder);

  SettingsBlock block;
  block.bytes[4] = kRecordVersion;
  ParameterSet params{};
  packFromControls(&controls, recordOf(block), params);
  EXPECT_EQ(params, preset);
  EXPECT_EQ(block.bytes[5], kRecordRevision);
  EXPECT_EQ(storedChecksum(recordOf(block)), test::kBuiltinTable[3].checksum);
}

TEST(Controls, WithoutControlsPackUnpacks) {
  Bytes record = packedFrom(test::parametersOf(test::kBuiltinTable[1]), 0);
  const Bytes before = record;
  ParameterSet params{};
  packFromControls(nullptr, record, params);
  ParameterSet unpacked{};
  unpackRecord(record, unpacked);
  EXPECT_EQ(params, unpacked);
  EXPECT_EQ(record, before) << "the record keeps its old revision and bits";
  applyToControls(nullptr, params);  // nothing to do, nothing to crash
}

TEST(PackingTable, StopsAtTheMarkerOrAfter58Pairs) {
  std::vector<PackingPair> endless;
  for (std::uint8_t i = 0; i < 70; ++i) endless.push_back({i, 1});
  Bytes record{};
  record.fill(0xFF);
  ParameterSet params{};
  unpackRecord(record, params, endless);
  EXPECT_EQ(params[57], 1);
  EXPECT_EQ(params[58], 0);
  const PackingPair outside[] = {{200, 8}, {1, 8}, {kPackingEnd, 0}, {2, 8}};
  record = Bytes{};
  record[7] = 0x80;  // stream bits 56..63: bit 0 of the second field
  params = {};
  unpackRecord(record, params, outside);
  EXPECT_EQ(params[1], 1) << "a pair outside the set still takes its bits";
  EXPECT_EQ(params[2], 0);
}

}  // namespace
}  // namespace ondamere
