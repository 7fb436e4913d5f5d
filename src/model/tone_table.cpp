// SPDX-License-Identifier: MIT
#include "model/tone_table.h"

#include "model/math/functions.h"

namespace ondamere::model {
namespace {

constexpr double kInv255 = 0.00392156862745098;

// Limits to 0..255 before truncating; anything not below 255 (infinity, NaN) is 255.
std::uint8_t toByte(double x) {
  if (!(x < 255.0)) return 255;
  if (x < 0.0) return 0;
  return static_cast<std::uint8_t>(x);
}

// Table row i: the entries of value i for every tone.
void fillRow(ToneTable& table, const ToneCurve& curve, int i) {
  for (int j = 0; j < 256; ++j) {
    const TonePower p = tonePower(curve, i, j);
    table.entries[static_cast<std::size_t>(j * 256 + i)] = toByte(math::pow(p.base, p.exponent) * 255);
  }
}

}  // namespace

ToneCurve toneCurve(std::int32_t a) {
  const double d = ((a >> 9) & 0x1FF) * 0.008;
  const double e = (a & 0x1FF) * 0.005 + 0.5;
  return {d, d + e - 1, 2 - 3 * d - e};
}

TonePower tonePower(const ToneCurve& c, int i, int j) {
  const double srcLevel = i * kInv255;
  const double t = j * kInv255;
  const double h = c.d + t * (2 * c.f * t + c.g);
  const double l = (h - 0.5) * 2;
  const double base = srcLevel / ((1 - h) * (1 - h) * 0.1 + 1);
  const double p = l > 0 ? 1 - l * (0.1 * l + 0.7) : 1 + (-l) * (0.7 - l);
  return {base, p};
}

namespace {

struct BuildState {
  std::int32_t builtFor, buildingFor, nextRow;
};

// One step's change of state; the rows it builds are [first, end), empty once the table is complete.
ToneRows step(BuildState& s, std::int32_t a, std::int32_t imageHeight) {
  if (a == s.builtFor) return {};
  if (a != s.buildingFor) {
    s.nextRow = 0;
    s.buildingFor = a;
  }
  int rowsPerCall = imageHeight > 0 ? 512 / imageHeight : 512;
  if (rowsPerCall < 1) rowsPerCall = 1;
  const ToneRows rows{s.nextRow, s.nextRow + rowsPerCall > 256 ? 256 : s.nextRow + rowsPerCall};
  if (s.nextRow + rowsPerCall > 256) s.nextRow = 256;
  if (s.nextRow > 255) {
    s.nextRow = 0;
    s.builtFor = a;
  } else {
    s.nextRow += rowsPerCall;
  }
  return rows;
}

BuildState stateOf(const ToneTable& t) { return {t.builtFor, t.buildingFor, t.nextRow}; }

}  // namespace

void advanceToneTable(ToneTable& table, std::int32_t a, std::int32_t imageHeight) {
  const ToneRows rows = toneRowsAhead(table, a, imageHeight, 1);
  fillToneRows(table, a, rows.first, rows.end);
  advanceToneState(table, a, imageHeight);
}

ToneRows toneRowsAhead(const ToneTable& table, std::int32_t a, std::int32_t imageHeight, int steps) {
  BuildState s = stateOf(table);
  ToneRows all;
  for (int i = 0; i < steps && a != s.builtFor; ++i) {
    const ToneRows rows = step(s, a, imageHeight);
    if (rows.first == rows.end) continue;
    // Consecutive steps build consecutive rows: only the first may start the build afresh.
    if (all.first == all.end) all.first = rows.first;
    all.end = rows.end;
  }
  return all;
}

void advanceToneState(ToneTable& table, std::int32_t a, std::int32_t imageHeight) {
  BuildState s = stateOf(table);
  step(s, a, imageHeight);
  table.builtFor = s.builtFor;
  table.buildingFor = s.buildingFor;
  table.nextRow = s.nextRow;
}

void fillToneRows(ToneTable& table, std::int32_t a, int first, int end) {
  const ToneCurve curve = toneCurve(a);
  for (int i = first; i < end; ++i) fillRow(table, curve, i);
}

bool toneTableComplete(const ToneTable& table, std::int32_t brightness) { return table.builtFor == brightness; }

}  // namespace ondamere::model
