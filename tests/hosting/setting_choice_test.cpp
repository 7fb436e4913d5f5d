// Parameter changes by name, as the hosts take them.
#include <gtest/gtest.h>

#include "hosting/hosting_error.h"
#include "hosting/setting_choice.h"
#include "presets/parameter_set.h"

namespace ondamere::hosting {
namespace {

TEST(SettingChoice, ParameterAssignmentsByName) {
  auto changes = parseAssignments("wave1Frequency=40, backgroundColor=0x3CBD9E3,showEdges=3");
  EXPECT_EQ(changes, (std::vector<std::pair<int, std::int32_t>>{
                         {wave1Frequency, 40}, {backgroundColor, 0x3CBD9E3}, {showEdges, 3}}));
  for (const char* bad : {"wave1Frequency", "nosuch=1", "wave1Frequency=128", "showEdges=4", "lighting=-1",
                          "lighting=12x", "lighting="}) {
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
