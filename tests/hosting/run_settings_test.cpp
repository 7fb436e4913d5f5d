// SPDX-License-Identifier: MIT
// A run's "Last Used" lives in a file of the run's own until it is committed.
#include "hosting/run_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/own_host.h"
#include "hosting/hosting_error.h"
#include "hosting/own_host_procedure.h"
#include "platform/resources.h"
#include "platform/run_settings.h"
#include "platform/settings_store.h"
#include "presets/registry_access.h"
#include "presets/temp_settings.h"
#include "tools/temp_dir.h"

namespace ondamere::hosting {
namespace {

RecordBytes builtin(std::string_view name) {
  RecordBytes record{};
  auto bytes = platform::loadResource("2000", name);
  std::copy_n(bytes.begin(), std::min(bytes.size(), kRecordSize), record.begin());
  return record;
}

std::optional<RecordBytes> stored(std::string_view name) {
  RecordBytes record{};
  if (platform::querySetting(kRegistryKey, name, record) != platform::kSettingsOk) return std::nullopt;
  return record;
}

void store(std::string_view name, const RecordBytes& record) {
  ASSERT_EQ(platform::setSetting(kRegistryKey, name, platform::SettingsType::Binary, record), 0);
}

// The values as the module enumerates them: "name" per value, and the record of "Last Used".
std::vector<std::string> moduleListing(RecordBytes* lastUsed = nullptr) {
  std::vector<std::string> names;
  for (int i = 1;; ++i) {
    RecordBytes data{};
    std::string name;
    if (registryAccess(kRegistryKey, name, data, i) != 0) return names;
    names.push_back(name);
    if (lastUsed && name == kLastUsed) *lastUsed = data;
  }
}

// The run's file as the module finds it: what our host procedure answers.
std::string askedRunFile() {
  std::intptr_t data = 0;
  ownHostProcedure()(host::kHostProcRunSettings, &data);
  return data ? reinterpret_cast<const char*>(data) : "";
}

// The module's side during its continue call: the file it was lent, attached.
class AsTheModule {
 public:
  AsTheModule() { platform::attachRunSettings(askedRunFile().c_str()); }
  ~AsTheModule() { platform::attachRunSettings(nullptr); }
};

class RunSettingsTest : public ::testing::Test {
 protected:
  test::TempSettings settings;
  test::TempDir temporary;
  test::EnvOverride tmpdir{"TMPDIR", temporary.path().c_str()};
  const RecordBytes pond = builtin("POND"), whirlpool = builtin("WHIRLPOOL"), alighting = builtin("ALIGHTING");
};

TEST_F(RunSettingsTest, TheModuleSeesTheRunsLastUsedAndTheUsersStoreChangesOnlyOnCommit) {
  store(kLastUsed, whirlpool);
  store("Mine", alighting);
  std::string path;
  {
    RunSettings run(pond);
    path = run.path();
    EXPECT_EQ(std::filesystem::path(path).parent_path(), temporary.path());
    EXPECT_EQ(askedRunFile(), path);
    const AsTheModule module;
    RecordBytes seen{}, listed{};
    std::string name(kLastUsed);
    ASSERT_EQ(registryAccess(kRegistryKey, name, seen, 0), 0);
    EXPECT_EQ(seen, pond);
    EXPECT_EQ(moduleListing(&listed), (std::vector<std::string>{"Last Used", "Mine"}));
    EXPECT_EQ(listed, pond);
    // The module saves the applied setting into the run; the user's "SAVE" goes to the store.
    EXPECT_EQ(saveLastUsed(kRegistryKey, alighting), 0);
    EXPECT_EQ(registryWrite("Saved", kRegistryKey, pond, false), 0);
    EXPECT_EQ(stored(kLastUsed), whirlpool);
    EXPECT_EQ(stored("Saved"), pond);
  }  // not committed: a failure
  EXPECT_EQ(stored(kLastUsed), whirlpool);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(askedRunFile(), "");
  {
    RunSettings run(pond);
    const AsTheModule module;
    EXPECT_EQ(saveLastUsed(kRegistryKey, alighting), 0);
    run.commit();
  }
  EXPECT_EQ(stored(kLastUsed), alighting);
  EXPECT_TRUE(temporary.names().empty());
}

TEST_F(RunSettingsTest, WithoutAChoiceTheRunStartsFromTheUsersLastUsedOrNone) {
  store("Mine", alighting);
  {
    RunSettings run(std::nullopt);  // a first run: no "Last Used" anywhere
    const AsTheModule module;
    EXPECT_EQ(moduleListing(), (std::vector<std::string>{"Mine"}));
    run.commit();  // nothing applied, nothing stored
    EXPECT_EQ(stored(kLastUsed), std::nullopt);
    EXPECT_EQ(saveLastUsed(kRegistryKey, pond), 0);
    RecordBytes listed{};
    EXPECT_EQ(moduleListing(&listed), (std::vector<std::string>{"Mine", "Last Used"}));  // where it will be stored
    EXPECT_EQ(listed, pond);
  }
  store(kLastUsed, whirlpool);
  RunSettings run(std::nullopt);
  const AsTheModule module;
  RecordBytes seen{};
  std::string name(kLastUsed);
  ASSERT_EQ(registryAccess(kRegistryKey, name, seen, 0), 0);
  EXPECT_EQ(seen, whirlpool);
}

TEST_F(RunSettingsTest, FilesOfKilledRunsAreRemovedAfterAnHourAndAStoreThatCannotBeReadStopsTheRun) {
  const auto old = temporary.path() / "ondamere-run-1-AAAAAA", fresh = temporary.path() / "ondamere-run-2-BBBBBB";
  for (const auto& file : {old, fresh}) std::ofstream(file) << "x";
  std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  { RunSettings run(pond); }
  EXPECT_EQ(temporary.names(), (std::vector<std::string>{"ondamere-run-2-BBBBBB"}));

  std::filesystem::create_directory(settings.file());  // a folder where the file should be
  try {
    RunSettings run(pond);
    ADD_FAILURE() << "a run started over a store it cannot read";
  } catch (const HostingError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read \"Last Used\": " + settings.file().string() + ": not a regular file");
  }
  EXPECT_EQ(temporary.names(), (std::vector<std::string>{"ondamere-run-2-BBBBBB"}));
}

}  // namespace
}  // namespace ondamere::hosting
