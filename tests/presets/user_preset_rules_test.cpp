// SPDX-License-Identifier: MIT
// What may be stored as a user preset: names that show as they are, and no more than the box lists.
#include "presets/user_preset_rules.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/settings_store.h"
#include "presets/registry_access.h"
#include "presets/temp_settings.h"

namespace ondamere {
namespace {

TEST(UserPresetRules, NamesWithControlCharactersOrBrokenUtf8AreRefusedByPosition) {
  struct Case {
    std::string name;
    bool utf8;
    std::string problem;
  };
  const Case cases[] = {
      {"Calm water`", true, ""},
      {"Wasser \xC3\xBC" "ber", true, ""},             // UTF-8
      {"Wasser \xFC" "ber", false, ""},                 // the dialog's single-byte text
      {"evil\nWhirlpool", true, "a control character at byte 5"},
      {"evil\nWhirlpool", false, "a control character at byte 5"},
      {"\x1B[31mred", true, "a control character at byte 1"},
      {"del\x7F", true, "a control character at byte 4"},
      {"Wasser \xFC" "ber", true, "a byte that is not UTF-8 at byte 8"},
      {"over\xC0\xAFlong", true, "a byte that is not UTF-8 at byte 5"},
      {"cut \xE2\x82", true, "a byte that is not UTF-8 at byte 5"},
      {"surrogate \xED\xA0\x80", true, "a byte that is not UTF-8 at byte 11"},
  };
  for (const Case& c : cases) EXPECT_EQ(presetNameProblem(c.name, c.utf8), c.problem) << c.name;
}

TEST(UserPresetRules, TheBoxKeepsAPlaceForLastUsed) {
  test::TempSettings settings;
  const std::array<std::uint8_t, kRecordSize> record{};
  auto put = [&](const std::string& name) {
    ASSERT_EQ(platform::setSetting(kRegistryKey, name, platform::SettingsType::Binary, record), 0);
  };
  put(std::string(kLastUsed));
  for (int i = 0; i < kMaxUserPresets - 1; ++i) put(std::string("P").append(std::to_string(i)));  // GCC 12 warns of "P" + string
  EXPECT_TRUE(userPresetFits(kRegistryKey, "One more"));
  put("One more");
  EXPECT_FALSE(userPresetFits(kRegistryKey, "Too many"));
  EXPECT_TRUE(userPresetFits(kRegistryKey, "p7"));  // replaces one
  EXPECT_EQ(kMaxUserPresets + 1, kMaxListedRegistryValues);
}

}  // namespace
}  // namespace ondamere
