// SPDX-License-Identifier: MIT
#pragma once
// The brightness correction: for each source value (a table row) and pixel tone the output value.
// It depends on `brightness` alone and is built a few rows per image row, so that the table is
// complete before a pass shades its first pixel and an interrupted build continues where it stopped.
#include <array>
#include <cstdint>

namespace ondamere::model {

struct ToneTable {
  // entries[tone * 256 + value]: a pixel's lookups, one tone and several values, lie together.
  std::array<std::uint8_t, 256 * 256> entries{};
  std::int32_t builtFor = -1;     // brightness the table is complete for
  std::int32_t buildingFor = -1;  // brightness whose build is in progress
  std::int32_t nextRow = 0;       // next table row to build

  std::uint8_t lookup(int value, int tone) const { return entries[static_cast<unsigned>(tone * 256 + value)]; }
};

// One step of the progressive build; called once per image row of a pass.
void advanceToneTable(ToneTable& table, std::int32_t brightness, std::int32_t imageHeight);

// The same step split, so that its rows can be filled ahead on several threads: the table rows
// that the next `steps` steps build, filling them (disjoint pieces at once on different threads),
// and a step's change of state alone. Rows filled ahead hold what their step would write.
struct ToneRows {
  int first = 0, end = 0;
};
ToneRows toneRowsAhead(const ToneTable& table, std::int32_t brightness, std::int32_t imageHeight, int steps);
void fillToneRows(ToneTable& table, std::int32_t brightness, int first, int end);
void advanceToneState(ToneTable& table, std::int32_t brightness, std::int32_t imageHeight);

// The curve's constants for one brightness, and the power an entry takes: base raised to exponent.
struct ToneCurve {
  double d, f, g;
};
struct TonePower {
  double base, exponent;
};
ToneCurve toneCurve(std::int32_t brightness);
TonePower tonePower(const ToneCurve& curve, int value, int tone);

// True when the table holds every row for this brightness.
bool toneTableComplete(const ToneTable& table, std::int32_t brightness);

}  // namespace ondamere::model
