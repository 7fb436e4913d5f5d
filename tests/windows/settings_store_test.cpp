// SPDX-License-Identifier: MIT
// The registry-backed settings store, run under Wine: values, enumeration, case-insensitive
// replace, delete, and the fallback to HKEY_LOCAL_MACHINE while the user's key does not exist.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace ondamere::platform {
namespace {

constexpr const char* kRoot = "Software\\Ondamere Store Test";
constexpr const char* kKey = "Software\\Ondamere Store Test\\Presets";
constexpr REGSAM kMachineView = KEY_ALL_ACCESS | KEY_WOW64_32KEY;

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string readText(std::string_view key, std::string_view name) {
  std::array<std::uint8_t, 64> data{};
  std::size_t length = 0;
  if (querySetting(key, name, data, &length) != kSettingsOk) return "<missing>";
  return std::string(data.begin(), data.begin() + length);
}

std::vector<std::string> valueNames(std::string_view key) {
  std::vector<std::string> names;
  for (std::uint32_t i = 0;; ++i) {
    std::array<char, 64> name{};
    std::array<std::uint8_t, 64> data{};
    int result = enumerateSetting(key, i, name, data);
    if (result == kSettingsNoMoreItems) break;
    EXPECT_EQ(result, kSettingsOk) << "value " << i;
    if (result != kSettingsOk) break;
    names.emplace_back(name.data());
  }
  return names;
}

bool keyExists(HKEY root, const char* path, REGSAM access = KEY_READ) {
  HKEY key;
  if (RegOpenKeyExA(root, path, 0, access, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void writeMachineValue(const char* name, std::string_view text) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, kMachineView, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(text.data()),
                 static_cast<DWORD>(text.size()));
  RegCloseKey(key);
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
    HKEY software;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, kMachineView, &software) == ERROR_SUCCESS) {
      RegDeleteTreeA(software, "Ondamere Store Test");
      RegCloseKey(software);
    }
  }
};

TEST_F(SettingsStoreTest, WritesUnderTheCurrentUserAndReadsBack) {
  ASSERT_EQ(setSetting(kKey, "Last Used", SettingsType::Binary, bytes("record")), kSettingsOk);
  ASSERT_EQ(setSettingString(kRoot, "PluginsDir", "C:\\Plug-ins\\"), kSettingsOk);
  EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, kKey));
  EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kKey, KEY_READ | KEY_WOW64_32KEY));

  std::array<std::uint8_t, 64> data{};
  std::size_t length = 0;
  SettingsType type{};
  ASSERT_EQ(querySetting(kKey, "last used", data, &length, &type), kSettingsOk);
  EXPECT_EQ(type, SettingsType::Binary);
  EXPECT_EQ(std::string(data.begin(), data.begin() + length), "record");
  // A string is stored without its terminating zero.
  ASSERT_EQ(querySetting(kRoot, "PluginsDir", data, &length, &type), kSettingsOk);
  EXPECT_EQ(type, SettingsType::String);
  EXPECT_EQ(length, 12u);
}

TEST_F(SettingsStoreTest, TooSmallBuffersFailAndLeaveTheDataAlone) {
  ASSERT_EQ(setSetting(kKey, "Long", SettingsType::Binary, std::vector<std::uint8_t>(65, 7)), kSettingsOk);
  std::array<std::uint8_t, 64> data{};
  std::size_t length = 0;
  SettingsType type{};
  EXPECT_EQ(querySetting(kKey, "Long", data, &length, &type), kSettingsMoreData);
  EXPECT_EQ(data, (std::array<std::uint8_t, 64>{}));
  EXPECT_EQ(length, 65u) << "the stored length, so the caller can ask again";
  EXPECT_EQ(type, SettingsType::Binary);
  std::array<char, 64> name{};
  EXPECT_EQ(enumerateSetting(kKey, 0, name, data), kSettingsMoreData);
  std::array<char, 4> shortName{};
  std::array<std::uint8_t, 65> enough{};
  EXPECT_EQ(enumerateSetting(kKey, 0, shortName, enough), kSettingsMoreData);
  EXPECT_EQ(enumerateSetting(kKey, 0, name, enough), kSettingsOk);
  EXPECT_EQ(enumerateSetting(kKey, 1, name, enough), kSettingsNoMoreItems);
}

TEST_F(SettingsStoreTest, ReplacingIgnoresCaseAndKeepsThePlace) {
  for (const char* name : {"Pond copy", "alpha", "Zeta", "middle"})
    ASSERT_EQ(setSetting(kKey, name, SettingsType::Binary, bytes(name)), kSettingsOk);
  // The registry's own order (Wine's is sorted by name), and stable.
  std::vector<std::string> before = valueNames(kKey);
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(valueNames(kKey), before);

  ASSERT_EQ(setSetting(kKey, "ZETA", SettingsType::Binary, bytes("new")), kSettingsOk);
  EXPECT_EQ(valueNames(kKey), before);
  EXPECT_EQ(readText(kKey, "zeta"), "new");
}

TEST_F(SettingsStoreTest, DeletesValues) {
  for (const char* name : {"one", "two", "three"})
    ASSERT_EQ(setSetting(kKey, name, SettingsType::Binary, bytes(name)), kSettingsOk);
  EXPECT_EQ(deleteSetting(kKey, "TWO"), kSettingsOk);
  EXPECT_EQ(readText(kKey, "two"), "<missing>");
  EXPECT_EQ(valueNames(kKey).size(), 2u);
  EXPECT_EQ(deleteSetting(kKey, "two"), kSettingsNotFound);
}

TEST_F(SettingsStoreTest, NothingStoredAnywhereIsMissingAndCreatesNoKey) {
  std::array<std::uint8_t, 64> data{};
  std::array<char, 64> name{};
  EXPECT_EQ(querySetting(kKey, "Last Used", data), kSettingsNotFound);
  EXPECT_EQ(enumerateSetting(kKey, 0, name, data), kSettingsNotFound);
  EXPECT_EQ(deleteSetting(kKey, "Last Used"), kSettingsNotFound);
  EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kRoot));
}

TEST_F(SettingsStoreTest, ReadsTheMachineKeyUntilTheUserKeyExists) {
  writeMachineValue("Last Used", "old last used");
  writeMachineValue("My Pond", "old preset");
  std::vector<std::string> machineOrder = valueNames(kKey);
  EXPECT_EQ(machineOrder.size(), 2u);
  EXPECT_EQ(readText(kKey, "Last Used"), "old last used");
  EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kKey));  // reading creates nothing

  // The first write keeps the older values, in their order, beside the new one.
  ASSERT_EQ(setSetting(kKey, "Last Used", SettingsType::Binary, bytes("new last used")), kSettingsOk);
  EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, kKey));
  EXPECT_EQ(valueNames(kKey), machineOrder);
  EXPECT_EQ(readText(kKey, "Last Used"), "new last used");
  EXPECT_EQ(readText(kKey, "My Pond"), "old preset");

  // From now on the machine's key is not read.
  writeMachineValue("Later", "ignored");
  EXPECT_EQ(readText(kKey, "Later"), "<missing>");
}

TEST_F(SettingsStoreTest, DeletingAnOldPresetMovesTheOthersToTheUser) {
  writeMachineValue("Keep", "kept");
  writeMachineValue("Drop", "dropped");
  ASSERT_EQ(deleteSetting(kKey, "drop"), kSettingsOk);
  EXPECT_EQ(valueNames(kKey), std::vector<std::string>{"Keep"});
  EXPECT_EQ(readText(kKey, "Keep"), "kept");
}

}  // namespace
}  // namespace ondamere::platform
