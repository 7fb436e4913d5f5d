// SPDX-License-Identifier: MIT
#include "presets/preset_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/filter_record.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/settings_store.h"
#include "presets/builtin_record.h"
#include "presets/preset_box_side.h"
#include "presets/preset_names.h"
#include "presets/registry_access.h"
#include "presets/temp_settings.h"

namespace ondamere {
namespace {

using Bytes = std::array<std::uint8_t, kRecordSize>;

Bytes builtin(std::size_t i) { return test::packBuiltin(test::kBuiltinTable[i]); }

Bytes blockRecord(const SettingsBlock& block) {
  Bytes out{};
  std::copy_n(block.bytes.begin(), kRecordSize, out.begin());
  return out;
}

void store(std::string_view name, const Bytes& record) {
  ASSERT_EQ(registryWrite(name, kRegistryKey, record, false), 0);
}

std::optional<Bytes> stored(std::string_view name) {
  Bytes data{};
  std::string n(name);
  if (registryAccess(kRegistryKey, n, data, 0) != 0) return std::nullopt;
  return data;
}

// A user preset: a built-in record with the user mark, resealed.
Bytes marked(Bytes record) {
  record[kUserMarkByte] |= kUserMark;
  storeChecksum(record);
  return record;
}

const std::vector<std::string> kBuiltinEntries{"Alighting",   "My Home",  "Pond",      "Side View",
                                               "Track Curve", "Ondamere", "Whirlpool", "SAVE USER PRESET"};

class FakeDialog : public PresetBoxSide, public ParameterControls {
 public:
  std::vector<std::string> calls;
  std::array<std::int32_t, kParamCount> values{};

  ParameterControls* parameterControls() override { return this; }
  platform::Window* dialogWindow() override { return reinterpret_cast<platform::Window*>(this); }
  void selectEntry(int index) override { calls.push_back("select " + std::to_string(index)); }
  void setPresetIndex(int index) override { calls.push_back("presetIndex " + std::to_string(index)); }
  void clickHiddenButton() override { calls.push_back("click"); }
  void forcePreviewRender() override { calls.push_back("preview"); }
  void editUserPreset() override { calls.push_back("edit"); }
  std::int32_t getValue(int index) override { return values[static_cast<std::size_t>(index)]; }
  void setValue(int index, std::int32_t value) override { values[static_cast<std::size_t>(index)] = value; }
};

class Library : public ::testing::Test {
 protected:
  Library() {
    hostRecord.planes = 3;
    hostRecord.inRect = {0, 0, 10, 20};
    platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r);
      return 1;
    });
  }
  ~Library() override { platform::setMessageBoxHandler({}); }

  void create() { library.create(kRegistryKey, 3, 2, kPackingTable, 64); }

  // The dialog registers its preset box.
  void openDialog() {
    library.presetBox = &dialog;
    library.listPresetBox();
  }

  test::TempSettings settings;
  host::FilterRecord hostRecord{};
  PresetLibrary library;
  FakeDialog dialog;
  std::vector<platform::MessageBoxRequest> boxes;
};

TEST_F(Library, FirstRunLoadsAlightingAndWritesNothing) {
  create();
  EXPECT_EQ(blockRecord(library.block), Bytes{}) << "without a dialog nothing is found";
  openDialog();
  EXPECT_EQ(library.boxEntries(), kBuiltinEntries);
  library.selectPresetByName(">Last Used");  // as the first fill of the box does
  EXPECT_EQ(blockRecord(library.block), builtin(0));
  library.finish(hostRecord.inRect.right == 0);  // the final pass did not succeed: inRect is still set
  EXPECT_FALSE(std::filesystem::exists(settings.file()));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Library, LastUsedIsSavedOnlyAfterSuccessWithTheUserMarkCleared) {
  store("Calm", marked(builtin(2)));
  create();  // no "Last Used": registry value 0 is loaded
  EXPECT_EQ(blockRecord(library.block), marked(builtin(2)));
  hostRecord.inRect = {0, 0, 0, 0};
  library.finish(hostRecord.inRect.right == 0);
  const Bytes expected = builtin(2);
  EXPECT_EQ(stored(kLastUsed), expected);
  PresetLibrary next;
  next.create(kRegistryKey, 3, 2, kPackingTable, 64);
  EXPECT_EQ(blockRecord(next.block), expected) << "the next run starts from Last Used";
}

TEST_F(Library, BoxListsRegistryValuesWithPrefixesThenTheBuiltIns) {
  Bytes broken = builtin(1);
  broken[20] ^= 1;
  store("Last Used", builtin(0));
  store("Calm", marked(builtin(2)));
  store("Broken", broken);
  store("Old", builtin(3));
  ASSERT_EQ(platform::setSetting(kRegistryKey, "Too big", platform::SettingsType::Binary,
                                 std::vector<std::uint8_t>(65)), 0);
  store("After the big one", builtin(4));
  const PresetBoxListing listing = presetBoxEntries(kRegistryKey);
  std::vector<std::string> expected{">Last Used", "#Calm", "?Broken", ">Old"};
  EXPECT_EQ(listing.registryCount, 4) << "the listing stops at the value it cannot read";
  expected.insert(expected.end(), kBuiltinEntries.begin(), kBuiltinEntries.end());
  EXPECT_EQ(listing.entries, expected);
}

TEST_F(Library, AnInvalidFirstValueShowsTheMessageBox) {
  Bytes broken = builtin(1);
  broken[0] ^= 1;
  store("Broken", broken);
  create();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Not Valid Preset         ");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].icon, platform::MessageIcon::Error);
  EXPECT_EQ(boxes[0].owner, nullptr) << "no dialog yet";
  EXPECT_EQ(blockRecord(library.block), Bytes{}) << "no setting: the all-zero record";
}

TEST_F(Library, AnInvalidOrOversizedLastUsedIsIgnoredSilently) {
  Bytes wrongVersion = builtin(5);
  wrongVersion[4] = 4;
  storeChecksum(wrongVersion);
  store("Last Used", wrongVersion);
  store("Calm", builtin(5));
  create();
  EXPECT_EQ(blockRecord(library.block), Bytes{});
  ASSERT_EQ(boxes.size(), 1u) << "Last Used is also registry value 0, which is tried next and is not valid";

  ASSERT_EQ(platform::setSetting(kRegistryKey, "Last Used", platform::SettingsType::Binary,
                                 std::vector<std::uint8_t>(80)), 0);
  boxes.clear();
  PresetLibrary next;
  next.create(kRegistryKey, 3, 2, kPackingTable, 64);
  EXPECT_EQ(blockRecord(next.block), Bytes{}) << "a value longer than 64 bytes is not read";
  EXPECT_TRUE(boxes.empty()) << "registry value 0 cannot be read, so it counts as missing";
}

TEST_F(Library, ChoosingEntriesInTheDialog) {
  store("Calm", marked(builtin(6)));
  Bytes broken = builtin(1);
  broken[30] ^= 4;
  store("Broken", broken);
  create();
  openDialog();
  ASSERT_EQ(library.boxEntries().size(), 10u);

  library.selectPreset(5);  // Side View
  EXPECT_EQ(blockRecord(library.block), builtin(3));
  EXPECT_EQ(dialog.values[wave1PlacementV], 169) << "the controls show the preset";
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"select 5", "preview", "select 5", "presetIndex 5", "click"}));

  dialog.calls.clear();
  library.selectPreset(1);  // ?Broken
  EXPECT_EQ(blockRecord(library.block), builtin(3)) << "the setting stays";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, dialog.dialogWindow());
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"select 1", "presetIndex 1", "click"}));

  dialog.calls.clear();
  library.selectPreset(9);
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"edit", "click"})) << "SAVE USER PRESET";

  dialog.calls.clear();
  library.selectPreset(-1);  // no selection: entryCount (9) - presetIndexBase (8) = entry 1
  EXPECT_EQ(dialog.calls.front(), "select 1");
  library.presetIndexBase = 6;
  dialog.calls.clear();
  library.selectPreset(-1);
  EXPECT_EQ(dialog.calls.front(), "select 3") << "My Home";
}

TEST_F(Library, SelectByNameIgnoresCaseAndFallsBackToTheFirstEntry) {
  store("Last Used", builtin(4));
  store("Calm", builtin(1));
  create();
  openDialog();
  library.selectPresetByName("#calm");
  EXPECT_EQ(blockRecord(library.block), builtin(4)) << "no such entry: entry 0";
  library.selectPresetByName(">CALM");
  EXPECT_EQ(blockRecord(library.block), builtin(1));
  library.selectPresetByName("pond");
  EXPECT_EQ(blockRecord(library.block), builtin(2));
}

TEST_F(Library, EntriesPastTheListedValuesAreTheBuiltIns) {
  for (int i = 0; i < kMaxListedRegistryValues + 1; ++i) store("User " + std::to_string(i), builtin(6));
  create();
  openDialog();
  ASSERT_EQ(library.boxEntries()[kMaxListedRegistryValues], "Alighting");
  library.selectPreset(kMaxListedRegistryValues);
  EXPECT_EQ(blockRecord(library.block), builtin(0)) << "not the 151st registry value";
}

TEST(BuiltinResources, AreEmbeddedUnderTheirResourceNames) {
  for (std::size_t i = 0; i < kBuiltinPresetNames.size(); ++i) {
    const auto bytes = platform::loadResource(kBuiltinPresetType, kBuiltinPresetNames[i]);
    const Bytes expected = builtin(i);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.begin(), expected.end())) << kBuiltinPresetNames[i];
  }
}

TEST(PresetNames, ConvertBetweenResourceNamesAndBoxTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"SIDE_VIEW", "Side View"}, {"MY_HOME", "My Home"},       {"ONDAMERE", "Ondamere"},
      {"TRACK_CURVE", "Track Curve"}, {"A__B", "AB"},           {"A___B", "A B"},
      {"NO:TE", "Note"},          {"X1Y", "X1Y"},               {"IT'S", "It's"},
      {"V8_ENGINE", "V8 Engine"}, {"4X4", "4X4"},               {"", ""},
      {"END__", "End"},
  };
  for (const auto& [resource, display] : cases) {
    std::string text = resource;
    displayName(text);
    EXPECT_EQ(text, display) << resource;
  }
  for (std::string_view name : kBuiltinPresetNames) {
    std::string text(name);
    displayName(text);
    resourceName(text);
    EXPECT_EQ(text, name);
  }
  std::string trailing = "my preset ";
  resourceName(trailing);
  EXPECT_EQ(trailing, "MY_PRESET ") << "a space in the last position stays";
}

TEST(PresetNames, CleanDropsOnePrefixAndTrailingSpaces) {
  const std::pair<const char*, const char*> cases[] = {
      {">Last Used", "Last Used"}, {"#Calm  ", "Calm"}, {"??x", "?x"}, {"Pond", "Pond"}, {"   ", ""},
  };
  for (const auto& [in, out] : cases) {
    std::string text = in;
    cleanPresetName(text);
    EXPECT_EQ(text, out) << in;
  }
  std::string text = "Calm";
  prefixChar(text, '#');
  EXPECT_EQ(text, "#Calm");
}

}  // namespace
}  // namespace ondamere
