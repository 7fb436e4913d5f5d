// SPDX-License-Identifier: MIT
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/portable/settings_file.h"
#include "presets/temp_settings.h"

namespace ondamere::platform {
namespace {

constexpr std::string_view kKey = "Software\\Veltmoor\\Ondamere";
constexpr std::string_view kParentKey = "Software\\Veltmoor";

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

int put(std::string_view name, std::string_view data, std::string_view key = kKey) {
  return setSetting(key, name, SettingsType::Binary, bytesOf(data));
}

std::string get(std::string_view name, std::string_view key = kKey) {
  std::array<std::uint8_t, 64> buffer{};
  std::size_t length = 0;
  if (querySetting(key, name, buffer, &length) != kSettingsOk) return "<missing>";
  return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)};
}

// Every value of the key as "name=data", in enumeration order.
std::vector<std::string> listing(std::string_view key = kKey) {
  std::vector<std::string> out;
  std::array<char, 64> name{};
  std::array<std::uint8_t, 64> data{};
  std::size_t length = 0;
  for (std::uint32_t i = 0; enumerateSetting(key, i, name, data, &length) == kSettingsOk; ++i)
    out.push_back(std::string(name.data()) + "=" + std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length)));
  return out;
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                static_cast<std::streamsize>(bytes.size()));
}

class SettingsStore : public ::testing::Test {
 protected:
  test::TempSettings store;
};

TEST_F(SettingsStore, ReadsOfAnEmptyStoreFindNothingAndCreateNothing) {
  EXPECT_EQ(get("Last Used"), "<missing>");
  std::array<char, 64> name{};
  std::array<std::uint8_t, 64> data{};
  EXPECT_EQ(enumerateSetting(kKey, 0, name, data), kSettingsNoMoreItems);
  EXPECT_EQ(deleteSetting(kKey, "Last Used"), kSettingsNotFound);
  EXPECT_FALSE(std::filesystem::exists(store.file()));
}

TEST_F(SettingsStore, NamesIgnoreCaseAndReplacingKeepsThePlace) {
  ASSERT_EQ(put("Last Used", "a"), kSettingsOk);
  ASSERT_EQ(put("Pond copy", "b"), kSettingsOk);
  ASSERT_EQ(put("zeta", "c"), kSettingsOk);
  ASSERT_EQ(put("LAST USED", "d"), kSettingsOk);
  EXPECT_EQ(listing(), (std::vector<std::string>{"Last Used=d", "Pond copy=b", "zeta=c"}));
  EXPECT_EQ(get("last used"), "d");
  EXPECT_EQ(get("zeta", "SOFTWARE\\veltmoor\\ONDAMERE"), "c");
}

TEST_F(SettingsStore, KeysKeepTheirOwnValuesAndStringsTheirType) {
  ASSERT_EQ(setSettingString(kParentKey, "PluginsDir", "/opt/plugins/"), kSettingsOk);
  ASSERT_EQ(put("Last Used", "x"), kSettingsOk);
  EXPECT_EQ(listing(kParentKey), std::vector<std::string>{"PluginsDir=/opt/plugins/"});
  EXPECT_EQ(listing(), std::vector<std::string>{"Last Used=x"});
  std::array<std::uint8_t, 64> buffer{};
  std::size_t length = 0;
  SettingsType type = SettingsType::Binary;
  ASSERT_EQ(querySetting(kParentKey, "pluginsdir", buffer, &length, &type), kSettingsOk);
  EXPECT_EQ(type, SettingsType::String);
  EXPECT_EQ(length, 13u) << "stored without the terminating zero";
}

TEST_F(SettingsStore, ValuesLongerThanTheBufferAreNotRead) {
  ASSERT_EQ(put("big", std::string(65, 'x')), kSettingsOk);
  std::array<std::uint8_t, 64> buffer{};
  std::size_t length = 0;
  EXPECT_EQ(querySetting(kKey, "big", buffer, &length), kSettingsMoreData);
  EXPECT_EQ(length, 65u);
  EXPECT_EQ(buffer[0], 0) << "nothing copied";

  ASSERT_EQ(put(std::string(63, 'n'), "ok"), kSettingsOk);
  ASSERT_EQ(put(std::string(64, 'm'), "long name"), kSettingsOk);
  std::array<char, 64> name{};
  EXPECT_EQ(enumerateSetting(kKey, 0, name, buffer), kSettingsMoreData) << "data too long";
  EXPECT_EQ(enumerateSetting(kKey, 1, name, buffer), kSettingsOk);
  EXPECT_EQ(enumerateSetting(kKey, 2, name, buffer), kSettingsMoreData) << "name too long";
  EXPECT_EQ(enumerateSetting(kKey, 3, name, buffer), kSettingsNoMoreItems);
}

TEST_F(SettingsStore, DeleteRemovesOneValueAndKeepsTheOrder) {
  for (const char* n : {"a", "b", "c"}) ASSERT_EQ(put(n, n), kSettingsOk);
  EXPECT_EQ(deleteSetting(kKey, "B"), kSettingsOk);
  EXPECT_EQ(listing(), (std::vector<std::string>{"a=a", "c=c"}));
  EXPECT_EQ(put("b", "again"), kSettingsOk);
  EXPECT_EQ(listing(), (std::vector<std::string>{"a=a", "c=c", "b=again"})) << "a new value goes last";
  EXPECT_EQ(deleteSetting(kKey, "b"), kSettingsOk);
  EXPECT_EQ(deleteSetting(kKey, "b"), kSettingsNotFound);
}

TEST_F(SettingsStore, ProcessesWritingAtOnceKeepEachOthersValues) {
  constexpr int kProcesses = 6, kWrites = 25;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int i = 0; i < kWrites; ++i)
        ok = put("preset " + std::to_string(p) + "-" + std::to_string(i), "v") == kSettingsOk && ok;
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(listing().size(), static_cast<std::size_t>(kProcesses * kWrites));
  for (const auto& entry : std::filesystem::directory_iterator(store.folder()))
    EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << "temporary file left behind";
}

TEST_F(SettingsStore, AFileThatIsASymbolicLinkStaysOneAndKeepsItsMode) {
  // As a dotfile manager keeps it: the store's name links to a file elsewhere.
  const std::filesystem::path real = store.folder() / "dotfiles" / "ondamere.bin";
  std::filesystem::create_directories(real.parent_path());
  ASSERT_EQ(put("First", "1"), kSettingsOk);
  std::filesystem::rename(store.file(), real);
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink("dotfiles/ondamere.bin", store.file());

  ASSERT_EQ(put("Second", "2"), kSettingsOk);
  EXPECT_TRUE(std::filesystem::is_symlink(store.file()));
  EXPECT_EQ(listing(), (std::vector<std::string>{"First=1", "Second=2"}));
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // A link to nothing yet creates its target.
  std::filesystem::remove(real);
  ASSERT_EQ(put("Third", "3"), kSettingsOk);
  EXPECT_TRUE(std::filesystem::is_symlink(store.file()));
  EXPECT_EQ(listing(), (std::vector<std::string>{"Third=3"}));
}

TEST_F(SettingsStore, ADamagedFileIsReadAsFarAsSoundReportedOnceAndKeptAside) {
  ASSERT_EQ(put("one", "1"), kSettingsOk);
  ASSERT_EQ(put("two", "2"), kSettingsOk);
  ASSERT_EQ(put("three", "3"), kSettingsOk);
  std::vector<std::uint8_t> damaged = fileBytes(store.file());
  damaged.resize(damaged.size() - 3);  // cut into the last value
  writeBytes(store.file(), damaged);

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(listing(), (std::vector<std::string>{"one=1", "two=2"}));
  EXPECT_EQ(get("three"), "<missing>");
  const std::string reports = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(reports.find("is damaged"), std::string::npos);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), '\n'), 1) << "reported once: " << reports;

  ::testing::internal::CaptureStderr();
  ASSERT_EQ(put("four", "4"), kSettingsOk);
  const std::string copyNote = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(copyNote.find("copied to"), std::string::npos) << copyNote;
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(store.folder()))
    if (entry.path().filename().string().starts_with("settings.bin.damaged-")) aside.push_back(entry.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(fileBytes(aside[0]), damaged);
  EXPECT_EQ(listing(), (std::vector<std::string>{"one=1", "two=2", "four=4"}));
}

TEST_F(SettingsStore, GarbledBytesAreCaughtByTheChecksums) {
  ASSERT_EQ(put("one", "1"), kSettingsOk);
  ASSERT_EQ(put("two", "2"), kSettingsOk);
  std::vector<std::uint8_t> bytes = fileBytes(store.file());
  bytes[bytes.size() - 6] ^= 0x20;  // a byte of the last value's data
  writeBytes(store.file(), bytes);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(listing(), std::vector<std::string>{"one=1"});
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("checksum"), std::string::npos);
}

// What is not a regular file is refused at once (a FIFO would block every open), and a failure
// says which file and why.
TEST_F(SettingsStore, AStoreThatIsNoRegularFileOrCannotBeWrittenFailsAtOnceInWords) {
  ASSERT_EQ(::mkfifo(store.file().c_str(), 0600), 0);
  EXPECT_EQ(get("Last Used"), "<missing>");
  EXPECT_EQ(querySetting(kKey, "Last Used", {}), kSettingsAccessDenied);
  EXPECT_EQ(describeSettingsFailure(kSettingsAccessDenied), store.file().string() + ": not a regular file");
  EXPECT_EQ(put("Mine", "x"), kSettingsAccessDenied);
  std::filesystem::remove(store.file());

  const std::filesystem::path plain = store.folder() / "plain";
  writeBytes(plain, {1});
  const test::EnvOverride under("ONDAMERE_SETTINGS", (plain / "settings.bin").c_str());
  EXPECT_EQ(put("Mine", "x"), kSettingsAccessDenied);
  EXPECT_EQ(describeSettingsFailure(kSettingsAccessDenied), plain.string() + ": Not a directory");
}

// A writer killed between writing its temporary and renaming it leaves the temporary; the next
// writer removes those an hour old.
TEST_F(SettingsStore, TemporariesThatAKilledWriterLeftAreRemovedAfterAnHour) {
  const std::filesystem::path old = store.file().string() + ".tmp-AAAAAA", fresh = store.file().string() + ".tmp-BBBBBB",
                              other = store.folder() / "other.bin.tmp-CCCCCC";
  for (const auto& path : {old, fresh, other}) writeBytes(path, {1, 2, 3});
  const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  std::filesystem::last_write_time(old, twoHoursAgo);
  std::filesystem::last_write_time(other, twoHoursAgo);
  ASSERT_EQ(put("Mine", "x"), kSettingsOk);
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_TRUE(std::filesystem::exists(other));  // not this store's
}

TEST(SettingsFormat, RejectsWrongSizesWithoutReadingPastTheEnd) {
  std::vector<settings::Value> values{{"k", "n", 3, {1, 2, 3}}};
  const std::vector<std::uint8_t> good = settings::serializeFile(values);
  ASSERT_TRUE(settings::parseFile(good).damage.empty());
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
  };
  const Case cases[] = {
      {"not a settings file", 0, 'X'},       {"header checksum mismatch", 12, 9},  // value count
      {"value sizes out of range", 21, 0xFF},  // key length high byte
      {"truncated value", 28, 0x7F},           // data length
      {"unknown value type", 24, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bad = good;
    bad[c.offset] = c.value;
    EXPECT_EQ(settings::parseFile(bad).damage, c.what) << c.offset;
  }
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_EQ(settings::parseFile(longer).damage, "bytes after the last value");
  EXPECT_EQ(settings::parseFile(longer).values.size(), 1u);
}

TEST(SettingsPath, FollowsTheEnvironment) {
  test::EnvOverride settingsVar("ONDAMERE_SETTINGS", nullptr);
  test::EnvOverride home("HOME", "/home/someone");
  {
    test::EnvOverride config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(settings::filePath(), "/cfg/ondamere/settings.bin");
  }
  {
    test::EnvOverride config("XDG_CONFIG_HOME", "relative/cfg");
    EXPECT_EQ(settings::filePath(), "/home/someone/.config/ondamere/settings.bin");
  }
  test::EnvOverride private_("ONDAMERE_SETTINGS", "/tmp/mine.bin");
  EXPECT_EQ(settings::filePath(), "/tmp/mine.bin");
}

}  // namespace
}  // namespace ondamere::platform
