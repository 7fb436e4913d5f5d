// SPDX-License-Identifier: MIT
// The continue selector in-process, with stand-in dialogs: what it creates, when it renders, and
// that only a successful render empties the rectangles and saves "Last Used"; and the real dialog
// headless where only it shows a fault.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>

#include "engine/render_engine.h"
#include "engine/row_cache_failure.h"
#include "host/engine_reference.h"
#include "host/about_record.h"
#include "entry/entry_dispatch.h"
#include "entry/entry_state.h"
#include "platform/headless_session.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/resources.h"
#include "platform/settings_store.h"
#include "engine/filter_run.h"
#include "presets/registry_access.h"
#include "presets/temp_settings.h"
#include "ui/dialogs/main_dialog.h"
#include "ui/main_dialog_steps.h"

namespace ondamere::host {
namespace {

using test::Picture;

std::array<std::uint8_t, kRecordSize> builtin(std::string_view name) {
  std::array<std::uint8_t, kRecordSize> record{};
  auto bytes = platform::loadResource("2000", name);
  EXPECT_GE(bytes.size(), kRecordSize) << name;
  std::copy_n(bytes.begin(), std::min(bytes.size(), kRecordSize), record.begin());
  return record;
}

bool lastUsedStored(std::array<std::uint8_t, kRecordSize>* record = nullptr) {
  std::array<std::uint8_t, kRecordSize> buffer{};
  bool found = platform::querySetting(kRegistryKey, kLastUsed, buffer) == platform::kSettingsOk;
  if (record) *record = buffer;
  return found;
}

Boolean abortAlways() { return 1; }

// A host's parameter block over a picture, after prepare and start.
class HostCall : public ::testing::Test {
 protected:
  void SetUp() override {
    entryState().showDialog = 0;
    platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r);
      return 1;
    });
    record.abortProc = test::neverAbort;
    record.progressProc = test::ignoreProgress;
    record.imageSize = {static_cast<std::int16_t>(picture.height), static_cast<std::int16_t>(picture.width)};
    record.planes = 3;
    record.filterCase = static_cast<std::int16_t>(FilterCase::FlatImage);
    record.platformData = &platformData;
    record.inData = input.data();
    record.outData = output.data();
    record.inRowBytes = record.outRowBytes = picture.width * 3;
    ASSERT_EQ(call(Selector::Prepare), kResultOk);
    ASSERT_EQ(call(Selector::Start), kResultOk);
    started = record;
  }
  void TearDown() override { platform::setMessageBoxHandler({}); }

  OSErr call(Selector selector, MainDialog dialog = nullptr) {
    return handleSelector(static_cast<std::int16_t>(selector), &record, dialog);
  }
  bool rectanglesAsStarted() const {
    return record.inRect == started.inRect && record.outRect == started.outRect && record.maskRect == started.maskRect;
  }
  bool rectanglesEmpty() const {
    const Rect zero{0, 0, 0, 0};
    return record.inRect == zero && record.outRect == zero && record.maskRect == zero;
  }

  test::TempSettings settings;
  Picture picture = test::testPicture(40, 70, 3);
  std::vector<std::uint8_t> input = picture.pixels, output = picture.pixels;
  PlatformData platformData{0x1234};
  FilterRecord record{};
  FilterRecord started{};
  std::vector<platform::MessageBoxRequest> boxes;
};

// What the stand-in dialogs saw and do.
struct DialogScript {
  static inline OSErr outcome = kResultOk;
  static inline bool throwOutOfMemory = false;
  static inline int runs = 0;
  static inline float previewScale = 0;
  static inline std::int32_t channelCount = 0, presetIndexBase = 0;
  static inline bool engineRegistered = false;
  static inline platform::Window* owner = nullptr;

  static std::intptr_t run(FilterRun& given, platform::Window* ownerWindow) {
    ++runs;
    previewScale = given.previewScale;
    channelCount = given.channelCount;
    presetIndexBase = given.presets.presetIndexBase;
    engineRegistered = given.engine != nullptr && &given.engine->run == &given;
    owner = ownerWindow;
    if (throwOutOfMemory) throw std::bad_alloc();
    given.result = outcome;
    return 0;
  }
  static std::intptr_t cannotRun(FilterRun&, platform::Window*) { return -1; }
  static void reset() {
    outcome = kResultOk;
    throwOutOfMemory = false;
    runs = 0;
  }
};

TEST_F(HostCall, ARepeatedFilterRendersLastUsedWithoutADialog) {
  auto pond = builtin("POND");
  ASSERT_EQ(platform::setSetting(kRegistryKey, kLastUsed, platform::SettingsType::Binary, pond), platform::kSettingsOk);
  DialogScript::reset();
  EXPECT_EQ(call(Selector::Continue, DialogScript::run), kResultOk);
  EXPECT_EQ(DialogScript::runs, 0);
  EXPECT_EQ(output, test::engineRender(pond, picture));
  EXPECT_TRUE(rectanglesEmpty());
  std::array<std::uint8_t, kRecordSize> saved{};
  ASSERT_TRUE(lastUsedStored(&saved));
  EXPECT_EQ(saved, pond);
  EXPECT_EQ(call(Selector::Finish), kResultOk);
}

TEST_F(HostCall, TheDialogRunsOnceAfterParametersWithTheRunsObjects) {
  DialogScript::reset();
  EXPECT_EQ(call(Selector::Parameters), kResultOk);
  EXPECT_EQ(entryState().showDialog, 1);
  EXPECT_EQ(call(Selector::Continue, DialogScript::run), kResultOk);
  EXPECT_EQ(DialogScript::runs, 1);
  EXPECT_TRUE(DialogScript::engineRegistered);
  EXPECT_EQ(DialogScript::previewScale, 1.0f);
  EXPECT_EQ(DialogScript::channelCount, 3);
  EXPECT_EQ(DialogScript::presetIndexBase, 6);
  EXPECT_EQ(DialogScript::owner, platform::hostWindow(0x1234));
  EXPECT_EQ(entryState().showDialog, 0);
  EXPECT_TRUE(rectanglesEmpty());
  EXPECT_TRUE(lastUsedStored()) << "an OK dialog renders and saves";
}

TEST_F(HostCall, ACancelledOrFailedContinueWritesNothing) {
  struct Case {
    const char* what;
    MainDialog dialog;
    OSErr dialogOutcome;
    bool abortFinalPass;
    bool throwOutOfMemory;
    bool rowCachesFail;
    OSErr result;
    bool boxE;
  };
  const Case cases[] = {
      {"cancelled dialog", DialogScript::run, kResultCancelled, false, false, false, kResultCancelled, false},
      {"failed preview pass", DialogScript::run, kResultOutOfMemory, false, false, false, kResultOutOfMemory, false},
      {"no dialog to run", nullptr, kResultOk, false, false, false, kResultCancelled, true},
      {"dialog that cannot run", DialogScript::cannotRun, kResultOk, false, false, false, kResultCancelled, true},
      {"aborted final pass", DialogScript::run, kResultOk, true, false, false, kResultCancelled, false},
      {"allocation failure", DialogScript::run, kResultOk, false, true, false, kResultOutOfMemory, false},
      {"final pass cannot prepare", DialogScript::run, kResultOk, false, false, true, kResultOutOfMemory, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogScript::reset();
    DialogScript::outcome = c.dialogOutcome;
    DialogScript::throwOutOfMemory = c.throwOutOfMemory;
    boxes.clear();
    record.abortProc = c.abortFinalPass ? abortAlways : test::neverAbort;
    ASSERT_EQ(call(Selector::Parameters), kResultOk);
    std::optional<test::RowCacheFailure> failure;
    if (c.rowCachesFail) failure.emplace();
    EXPECT_EQ(call(Selector::Continue, c.dialog), c.result);
    failure.reset();
    EXPECT_TRUE(rectanglesAsStarted());
    EXPECT_FALSE(lastUsedStored());
    EXPECT_FALSE(std::filesystem::exists(settings.file())) << "the store was written";
    ASSERT_EQ(boxes.size(), c.boxE ? 1u : 0u);
    if (c.boxE) {
      EXPECT_EQ(boxes[0].text, "E");
      EXPECT_EQ(boxes[0].caption, "");
      EXPECT_EQ(boxes[0].owner, platform::hostWindow(0x1234));
    }
  }
}

TEST_F(HostCall, MissingBuffersGiveMinus108AndCreateNothing) {
  std::uint8_t mask[40 * 70] = {};
  struct Case {
    bool noInput, noOutput, maskWithoutData;
  };
  for (Case c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true}}) {
    record.inData = c.noInput ? nullptr : input.data();
    record.outData = c.noOutput ? nullptr : output.data();
    record.haveMask = c.maskWithoutData ? 1 : 0;
    record.maskData = nullptr;
    DialogScript::reset();
    ASSERT_EQ(call(Selector::Parameters), kResultOk);
    EXPECT_EQ(call(Selector::Continue, DialogScript::run), kResultOutOfMemory);
    EXPECT_EQ(DialogScript::runs, 0);
    EXPECT_TRUE(rectanglesAsStarted());
    EXPECT_FALSE(std::filesystem::exists(settings.file()));
  }
  // With every buffer there the same call succeeds.
  record.inData = input.data();
  record.outData = output.data();
  record.haveMask = 1;
  record.maskData = mask;
  record.maskRowBytes = 40;
  EXPECT_EQ(call(Selector::Continue, DialogScript::run), kResultOk);
}

TEST_F(HostCall, AboutAndUnknownSelectorsChangeNothing) {
  AboutRecord about{};
  about.platformData = &platformData;
  AboutRecord aboutBefore = about;
  EXPECT_EQ(handleSelector(0, &about, nullptr), kResultOk);
  EXPECT_EQ(std::memcmp(&about, &aboutBefore, sizeof about), 0);
  FilterRecord before = record;
  EXPECT_EQ(call(static_cast<Selector>(42)), kResultOk);
  EXPECT_EQ(call(Selector::Prepare), kResultOk);
  EXPECT_EQ(call(Selector::Finish), kResultOk);
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  EXPECT_EQ(handleSelector(static_cast<std::int16_t>(Selector::Start), nullptr, nullptr), kResultOutOfMemory);
  EXPECT_EQ(handleSelector(static_cast<std::int16_t>(Selector::Continue), nullptr, nullptr), kResultOutOfMemory);
}

// The real dialog, headless. A preset-name dialog that cannot be run acts on nothing: neither the
// proposal (the selected preset's name) is saved nor is a Delete left from the dialog's last use
// carried out again.
TEST_F(HostCall, APresetNameDialogThatCannotRunSavesAndDeletesNothing) {
  using namespace test;
  struct Case {
    const char* what;
    std::string steps;
    int failingSave;  // the first "SAVE" that cannot be run
  };
  const Case cases[] = {
      {"Pond proposed", kOpenBox + chooseEntry(5) + kOpenSave, 1},
      {"after a Delete", kOpenSave + replaceName("Calm") + kSave + kOpenSave + replaceName("Calm") + kDelete + kOpenSave,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int saves = 0;
    Headless headless(c.steps + "key escape\n");
    headless->refusesDialog = [&](std::string_view name) { return name == "SAVE" && ++saves >= c.failingSave; };
    ASSERT_EQ(call(Selector::Parameters), kResultOk);
    EXPECT_EQ(call(Selector::Continue, runMainDialog), kResultCancelled);
    EXPECT_TRUE(headless->finished());
    EXPECT_EQ(saves, c.failingSave);
    EXPECT_TRUE(headless->messageBoxes().empty()) << headless->messageBoxes()[0].text;
    // Calm came and went; nothing else was stored.
    std::array<char, 64> name{};
    std::array<std::uint8_t, kRecordSize> value{};
    EXPECT_EQ(platform::enumerateSetting(kRegistryKey, 0, name, value), platform::kSettingsNoMoreItems) << name.data();
    platform::deleteSetting(kRegistryKey, name.data());
  }
}

}  // namespace
}  // namespace ondamere::host
