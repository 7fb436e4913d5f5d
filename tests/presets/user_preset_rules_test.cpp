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
      // C1 controls, which terminals act on (U+009B is CSI), and the bidirectional controls
      {"csi \xC2\x9B" "31m", true, "a control character at byte 5"},
      {"\xC2\x80" "first", true, "a control character at byte 1"},
      {"last\xC2\x9F", true, "a control character at byte 5"},
      {"\xC2\xA0no-break", true, ""},  // U+00A0, just past them
      {"txt.\xE2\x80\xAE" "exe", true, "a bidirectional control character at byte 5"},    // U+202E
      {"a\xE2\x80\xAA" "b", true, "a bidirectional control character at byte 2"},        // U+202A
      {"a\xE2\x81\xA6" "b", true, "a bidirectional control character at byte 2"},        // U+2066
      {"a\xE2\x81\xA9" "b", true, "a bidirectional control character at byte 2"},        // U+2069
      {"a\xE2\x80\xA9" "b\xE2\x81\xAA", true, ""},  // U+2029 and U+206A, either side of them
      {"\x80 \x9B", false, ""},  // the dialog's single-byte text: signs of the Windows code page
  };
  for (const Case& c : cases) EXPECT_EQ(presetNameProblem(c.name, c.utf8), c.problem) << c.name;
}

// What a store made elsewhere may hold is listed without a byte that a terminal would act on.
TEST(UserPresetRules, HiddenCharactersAreEscapedWhenShown) {
  const std::pair<std::string, std::string> cases[] = {
      {"Calm water", "Calm water"},
      {"caf\xC3\xA9 caf\xE9", "caf\xC3\xA9 caf\xE9"},  // UTF-8 and a Latin-1 byte pass
      {"evil\nname\x7F", "evil\\x0Aname\\x7F"},
      {"csi \xC2\x9B" "31m", "csi \\xC2\\x9B31m"},
      {"raw \x9B" "31m", "raw \\x9B31m"},
      {"txt.\xE2\x80\xAE" "exe", "txt.\\xE2\\x80\\xAEexe"},
      {"\xE2\x81\xA6" "iso\xE2\x81\xA9", "\\xE2\\x81\\xA6iso\\xE2\\x81\\xA9"},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(escapedPresetName(name), shown) << name;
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
