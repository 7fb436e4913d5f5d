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
// The state of one step; the rows it builds are [first, end), empty when the table is complete.
ToneRows stepToneTable(ToneTable& table, std::int32_t a, std::int32_t imageHeight) {
  if (a == table.builtFor) return {};
  if (a != table.buildingFor) {
    table.nextRow = 0;
    table.buildingFor = a;
  }
  int rowsPerCall = imageHeight > 0 ? 512 / imageHeight : 512;
  if (rowsPerCall < 1) rowsPerCall = 1;
  const ToneRows rows{table.nextRow, table.nextRow + rowsPerCall > 256 ? 256 : table.nextRow + rowsPerCall};
  if (table.nextRow + rowsPerCall > 256) table.nextRow = 256;
  if (table.nextRow > 255) {
    table.nextRow = 0;
    table.builtFor = a;
  } else {
    table.nextRow += rowsPerCall;
  }
  return rows;
}
}  // namespace

void advanceToneTable(ToneTable& table, std::int32_t a, std::int32_t imageHeight) {
  const ToneRows rows = stepToneTable(table, a, imageHeight);
  fillToneRows(table, a, rows.first, rows.end);
}

ToneRows planToneRows(ToneTable& table, std::int32_t a, std::int32_t imageHeight, int steps) {
  ToneRows all;
  for (int i = 0; i < steps; ++i) {
    const ToneRows rows = stepToneTable(table, a, imageHeight);
    if (rows.first == rows.end) continue;
    // Consecutive steps build consecutive rows: only the first may start the build afresh.
    if (all.first == all.end) all.first = rows.first;
    all.end = rows.end;
  }
  return all;
}

void fillToneRows(ToneTable& table, std::int32_t a, int first, int end) {
  const ToneCurve curve = toneCurve(a);
  for (int i = first; i < end; ++i) fillRow(table, curve, i);
}

bool toneTableComplete(const ToneTable& table, std::int32_t brightness) { return table.builtFor == brightness; }

}  // namespace ondamere::model
