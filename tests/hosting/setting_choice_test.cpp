// SPDX-License-Identifier: MIT
// Parameter changes by name, as the hosts take them.
#include <gtest/gtest.h>

#include "hosting/hosting_error.h"
#include "hosting/setting_choice.h"
#include "presets/parameter_set.h"

namespace ondamere::hosting {
namespace {

TEST(SettingChoice, ParameterAssignmentsByName) {
  auto changes = parseAssignments("wave1Frequency=40, backgroundColor=0x3CBD9E3,showEdges=3,lighting=0x1932,"
                                  "brightness=0xC864,wave1Spirality=9,wave1PlacementV=198");
  EXPECT_EQ(changes, (std::vector<std::pair<int, std::int32_t>>{{wave1Frequency, 40},
                                                                {backgroundColor, 0x3CBD9E3},
                                                                {showEdges, 3},
                                                                {lighting, 50 << 7 | 50},
                                                                {brightness, 100 << 9 | 100},
                                                                {wave1Spirality, 9},
                                                                {wave1PlacementV, 198}}));
  // Beyond what the dialog shows, though the storage would hold it: 101 on a 100 slider, an axis
  // or a knob past its track, a spirality past 9, a colour mode bit beyond bit 25.
  for (const char* bad : {"wave1Frequency", "nosuch=1", "wave1Frequency=101", "wave1Frequency=128", "showEdges=4",
                          "lighting=-1", "lighting=51", "lighting=0x1980", "brightness=101", "brightness=0xCA00",
                          "wave1Spirality=10", "backgroundColor=0x4000000", "wave1PlacementV=199", "lighting=12x",
                          "lighting="}) {
    try {
      parseAssignments(bad);
      ADD_FAILURE() << bad << " was taken";
    } catch (const HostingError& e) {
      EXPECT_EQ(e.failure(), HostingFailure::Setting) << bad;
    }
  }
}

}  // namespace
}  // namespace ondamere::hosting
