// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "presets/parameter_set.h"
#include "presets/settings_block.h"

namespace ondamere {
namespace {

TEST(ParameterSet, WidthsSumToTheRecordsBitStream) {
  int total = 0;
  for (const ParamInfo& p : kParams) total += p.bits;
  EXPECT_EQ(total, 243);
  EXPECT_EQ(maxStoredValue(backgroundColor), (1 << 26) - 1);
  EXPECT_EQ(paramIndexByName("showEdges"), 30);
  EXPECT_EQ(paramIndexByName("nope"), -1);
}

TEST(SettingsBlock, SameSettingIgnoresChecksumAndVersionBytes) {
  SettingsBlock a, b;
  for (int i = 0; i < 6; ++i) b.bytes[i] = 0xAB;
  b.bytes[100] = 1;  // beyond the record: never compared
  EXPECT_TRUE(sameSetting(a, b));
  b.bytes[6] = 1;
  EXPECT_FALSE(sameSetting(a, b));
  b.bytes[6] = 0;
  b.bytes[63] = 1;
  EXPECT_FALSE(sameSetting(a, b));
}

}  // namespace
}  // namespace ondamere
