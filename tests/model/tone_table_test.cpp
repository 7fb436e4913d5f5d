// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>

#include "model/tone_table.h"

namespace ondamere::model {
namespace {

// Number of calls until the table is complete for a fresh build.
int callsToComplete(ToneTable& t, int brightness, int height) {
  int calls = 0;
  while (!toneTableComplete(t, brightness)) {
    advanceToneTable(t, brightness, height);
    ++calls;
  }
  return calls;
}

TEST(ToneTable, CurveValues) {
  auto t = std::make_unique<ToneTable>();
  callsToComplete(*t, 7780, 1);
  struct Case { int value, tone, expected; } cases[] = {
      {128, 0, 50}, {128, 255, 222}, {64, 128, 62}, {255, 0, 217}, {255, 255, 255}};
  for (const Case& c : cases) EXPECT_EQ(t->lookup(c.value, c.tone), c.expected) << c.value << "," << c.tone;
  for (int tone = 0; tone < 256; ++tone) EXPECT_EQ(t->lookup(0, tone), 0);

  callsToComplete(*t, 0, 1);
  for (int tone = 0; tone < 256; ++tone) EXPECT_EQ(t->lookup(0, tone), 0);
}

TEST(ToneTable, BuildCountsFollowImageHeight) {
  struct Case { int height, calls; } cases[] = {{1, 1}, {2, 2}, {256, 129}, {257, 257}, {300, 257}};
  for (const Case& c : cases) {
    auto t = std::make_unique<ToneTable>();
    EXPECT_EQ(callsToComplete(*t, 7780, c.height), c.calls) << c.height;
  }
}

TEST(ToneTable, SameBrightnessDoesNoWork) {
  auto t = std::make_unique<ToneTable>();
  callsToComplete(*t, 7780, 300);
  const auto before = t->entries;
  t->entries[5] = 99;  // a stray write shows whether a call rebuilds
  advanceToneTable(*t, 7780, 300);
  EXPECT_EQ(t->entries[5], 99);
  EXPECT_EQ(t->nextRow, 0);
  t->entries[5] = before[5];
}

TEST(ToneTable, SwitchingBrightnessRebuilds) {
  auto t = std::make_unique<ToneTable>();
  auto reference = std::make_unique<ToneTable>();
  callsToComplete(*reference, 7780, 1);
  callsToComplete(*t, 7780, 300);
  EXPECT_EQ(t->entries, reference->entries);
  EXPECT_EQ(callsToComplete(*t, 100, 300), 257);
  EXPECT_NE(t->entries, reference->entries);
  EXPECT_EQ(callsToComplete(*t, 7780, 300), 257);
  EXPECT_EQ(t->entries, reference->entries);
}

TEST(ToneTable, InterruptedBuildContinuesOrRestarts) {
  auto t = std::make_unique<ToneTable>();
  for (int i = 0; i < 100; ++i) advanceToneTable(*t, 7780, 300);
  EXPECT_EQ(t->nextRow, 100);
  EXPECT_EQ(callsToComplete(*t, 7780, 300), 157) << "the same brightness continues where it stopped";
  for (int i = 0; i < 10; ++i) advanceToneTable(*t, 500, 300);
  advanceToneTable(*t, 600, 300);
  EXPECT_EQ(t->buildingFor, 600);
  EXPECT_EQ(t->nextRow, 1) << "another brightness restarts at row 0";
}

TEST(ToneTable, ExtremeBrightnessLimitsEntries) {
  auto t = std::make_unique<ToneTable>();
  callsToComplete(*t, 0xFFFF, 1);  // huge exponents: infinite and zero results are limited
  EXPECT_EQ(t->lookup(0, 255), 255) << "base 0 with a negative exponent is infinite";
  EXPECT_EQ(t->lookup(0, 0), 0) << "base 0 with a positive exponent";
}

// Rows filled ahead, then the steps' state alone: the table and state of the same steps one by one,
// from a fresh table and from a build of another brightness stopped half way.
TEST(ToneTable, RowsAheadThenStateStepsEqualTheSteps) {
  const struct {
    int height, steps;
    bool halfBuiltBefore;
  } cases[] = {{1, 1, false}, {3, 2, true}, {255, 40, false}, {256, 300, true}, {300, 299, false}, {1000, 1000, true}};
  for (const auto& c : cases) {
    auto stepwise = std::make_unique<ToneTable>();
    if (c.halfBuiltBefore)
      for (int i = 0; i < 100; ++i) advanceToneTable(*stepwise, 3 << 9, 512);
    auto ahead = std::make_unique<ToneTable>(*stepwise);
    const int brightness = 77 | (13 << 9);
    for (int i = 0; i < c.steps; ++i) advanceToneTable(*stepwise, brightness, c.height);
    const ToneRows rows = toneRowsAhead(*ahead, brightness, c.height, c.steps);
    fillToneRows(*ahead, brightness, rows.first, rows.end);
    for (int i = 0; i < c.steps; ++i) advanceToneState(*ahead, brightness, c.height);
    EXPECT_EQ(ahead->entries, stepwise->entries) << c.height << " rows, " << c.steps << " steps";
    EXPECT_EQ(ahead->nextRow, stepwise->nextRow);
    EXPECT_EQ(ahead->builtFor, stepwise->builtFor);
    EXPECT_EQ(ahead->buildingFor, stepwise->buildingFor);
  }
}

}  // namespace
}  // namespace ondamere::model
