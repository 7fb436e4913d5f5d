// SPDX-License-Identifier: MIT
// The plug-in module as a host sees it: loaded at run time, driven through ENTRYPOINT alone.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/about_record.h"
#include "host/engine_reference.h"
#include "host/filter_record.h"
#include "host/own_host.h"
#include "host/plugin_entry.h"
#include "platform/resources.h"
#include "platform/script_seam.h"
#include "platform/settings_store.h"
#include "presets/registry_access.h"
#include "presets/temp_settings.h"
#include "tools/temp_dir.h"

namespace ondamere::host {
namespace {

using test::Picture;

class PluginModule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    handle = dlopen(ONDAMERE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    entry = reinterpret_cast<PluginEntry>(dlsym(handle, kEntryName));
    ASSERT_NE(entry, nullptr);
  }
  static void TearDownTestSuite() { dlclose(handle); }

  OSErr call(Selector selector, void* block) {
    std::intptr_t data = 0x77;
    OSErr result = 99;
    entry(static_cast<std::int16_t>(selector), block, &data, &result);
    EXPECT_EQ(data, 0x77) << "the host's data slot was touched";
    return result;
  }

  // A host's block for `picture`: planes 3, with the layer's transparency as filter case 4 or 5.
  FilterRecord blockFor(const Picture& picture, std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                        std::vector<std::uint8_t>* mask) {
    FilterRecord r{};
    r.abortProc = test::neverAbort;
    r.progressProc = test::ignoreProgress;
    r.imageSize = {static_cast<std::int16_t>(picture.height), static_cast<std::int16_t>(picture.width)};
    r.planes = 3;
    bool alpha = picture.channels == 4;
    r.filterCase = static_cast<std::int16_t>(alpha ? (mask ? FilterCase::EditableTransparencyWithSelection
                                                            : FilterCase::EditableTransparency)
                                                    : (mask ? FilterCase::FlatImageWithSelection : FilterCase::FlatImage));
    r.haveMask = mask ? 1 : 0;
    r.maskData = mask ? mask->data() : nullptr;
    r.maskRowBytes = picture.width;
    r.platformData = &platform;
    r.inData = in.data();
    r.outData = out.data();
    r.inRowBytes = r.outRowBytes = picture.width * picture.channels;
    return r;
  }

  static inline void* handle = nullptr;
  static inline PluginEntry entry = nullptr;
  test::TempSettings settings;
  PlatformData platform{0};
};

std::array<std::uint8_t, kRecordSize> builtin(std::string_view name) {
  std::array<std::uint8_t, kRecordSize> record{};
  auto bytes = platform::loadResource("2000", name);
  std::copy_n(bytes.begin(), std::min(bytes.size(), kRecordSize), record.begin());
  return record;
}

TEST_F(PluginModule, ARepeatedFilterRendersLastUsedAndSavesItWithTheMarkCleared) {
  auto whirlpool = builtin("WHIRLPOOL");
  auto marked = whirlpool;
  marked[kUserMarkByte] |= kUserMark;
  storeChecksum(Record(marked));
  for (int channels : {3, 4})
    for (bool withMask : {false, true}) {
      SCOPED_TRACE(::testing::Message() << channels << " channels" << (withMask ? ", mask" : ""));
      ASSERT_EQ(platform::setSetting(kRegistryKey, kLastUsed, platform::SettingsType::Binary, marked), 0);
      Picture picture = test::testPicture(45, 37, channels);
      std::vector<std::uint8_t> mask = test::testMask(45, 37);
      std::vector<std::uint8_t> in = picture.pixels, out = picture.pixels;
      FilterRecord r = blockFor(picture, in, out, withMask ? &mask : nullptr);
      ASSERT_EQ(call(Selector::Prepare, &r), kResultOk);
      ASSERT_EQ(call(Selector::Start, &r), kResultOk);
      EXPECT_EQ(r.inHiPlane, channels - 1);
      ASSERT_EQ(call(Selector::Continue, &r), kResultOk);
      EXPECT_EQ(r.inRect, (Rect{0, 0, 0, 0}));
      EXPECT_EQ(call(Selector::Finish, &r), kResultOk);
      EXPECT_NE(out, picture.pixels);
      EXPECT_EQ(out, test::engineRender(whirlpool, picture, withMask ? &mask : nullptr));
      std::array<std::uint8_t, kRecordSize> saved{};
      ASSERT_EQ(platform::querySetting(kRegistryKey, kLastUsed, saved), 0);
      EXPECT_EQ(saved, whirlpool);
    }
}

TEST_F(PluginModule, MissingBuffersAndTooFewPlanes) {
  Picture picture = test::testPicture(8, 8, 3);
  std::vector<std::uint8_t> in = picture.pixels, out = picture.pixels;
  FilterRecord r = blockFor(picture, in, out, nullptr);
  ASSERT_EQ(call(Selector::Start, &r), kResultOk);
  FilterRecord noInput = r, noOutput = r, noMask = r;
  noInput.inData = nullptr;
  noOutput.outData = nullptr;
  noMask.haveMask = 1;
  for (FilterRecord* block : {&noInput, &noOutput, &noMask}) {
    EXPECT_EQ(call(Selector::Continue, block), kResultOutOfMemory);
    EXPECT_EQ(block->inRect, (Rect{0, 0, 8, 8}));
  }
  EXPECT_FALSE(std::filesystem::exists(settings.file()));
  FilterRecord grey = r;
  grey.planes = 2;
  grey.inRect = Rect{1, 2, 3, 4};
  EXPECT_EQ(call(Selector::Start, &grey), kResultUnsupportedImage);
  EXPECT_EQ(grey.inRect, (Rect{1, 2, 3, 4})) << "something was requested";
}

TEST_F(PluginModule, AboutAnswersZeroAndTouchesNothing) {
  AboutRecord about{};
  about.platformData = &platform;
  std::memset(about.reserved, 0x33, sizeof about.reserved);
  AboutRecord before = about;
  EXPECT_EQ(call(Selector::About, &about), kResultOk);
  EXPECT_EQ(std::memcmp(&about, &before, sizeof about), 0);
}

std::intptr_t lentScript = 0;   // what the host procedure below answers for the headless script
std::intptr_t lentRunFile = 0;  // and for the run's settings file

void ONDAMERE_HOST_CALL lendingHostProc(std::int16_t selector, std::intptr_t* data) {
  if (selector == kHostProcHeadlessScript && data) *data = lentScript;
  if (selector == kHostProcRunSettings && data) *data = lentRunFile;
}

// A variable set for the scope of a test, and put back as it was.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The dialog plays a script only when our own host lends one through its host procedure: another
// host's dialog is not played, whatever the environment names, and takes no picture.
TEST_F(PluginModule, OnlyOurOwnHostLendsTheDialogAScript) {
  const test::TempDir temp;
  const std::filesystem::path& folder = temp.path();
  const std::string script = (folder / "dialog.script").string(), shots = folder.string();
  std::ofstream(script) << "shot played\nkey enter\n";
  // No window opens instead: the video driver named is none.
  const ScopedVariable display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", "none");
  const ScopedVariable named("ONDAMERE_SCRIPT", script.c_str()), pictures("ONDAMERE_SHOT_DIR", shots.c_str());
  const platform::HeadlessScript lent{sizeof(platform::HeadlessScript), script.c_str(), shots.c_str(), nullptr, nullptr, 0,
                                        nullptr};
  lentScript = reinterpret_cast<std::intptr_t>(&lent);
  for (bool ours : {false, true}) {
    SCOPED_TRACE(ours ? "our host" : "another host");
    Picture picture = test::testPicture(45, 37, 3);
    std::vector<std::uint8_t> in = picture.pixels, out = picture.pixels;
    FilterRecord r = blockFor(picture, in, out, nullptr);
    r.hostProc = lendingHostProc;
    if (ours) r.hostSig = kOwnHostSignature;
    ASSERT_EQ(call(Selector::Parameters, &r), kResultOk);
    ASSERT_EQ(call(Selector::Prepare, &r), kResultOk);
    ASSERT_EQ(call(Selector::Start, &r), kResultOk);
    EXPECT_EQ(call(Selector::Continue, &r), ours ? kResultOk : kResultCancelled);
    call(Selector::Finish, &r);
    EXPECT_EQ(std::filesystem::exists(folder / "played.png"), ours);
    EXPECT_EQ(out != picture.pixels, ours);
  }
  lentScript = 0;
}

// The run's "Last Used" is kept in the file our own host lends: another host's run uses the store
// itself, and a file that the environment names is never opened.
TEST_F(PluginModule, OnlyOurOwnHostLendsTheRunsSettingsFile) {
  const test::TempDir temp;
  const std::filesystem::path& folder = temp.path();
  const std::string runFile = (folder / "run").string(), named = (folder / "named").string();
  const auto whirlpool = builtin("WHIRLPOOL"), pond = builtin("POND"), alighting = builtin("ALIGHTING");
  const auto write = [](const std::string& path, const std::array<std::uint8_t, kRecordSize>& record) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(record.data()), record.size());
  };
  const auto read = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
  };
  write(named, alighting);
  const ScopedVariable variable("ONDAMERE_RUN_SETTINGS", named.c_str());
  lentRunFile = reinterpret_cast<std::intptr_t>(runFile.c_str());
  for (bool ours : {false, true}) {
    SCOPED_TRACE(ours ? "our host" : "another host");
    ASSERT_EQ(platform::setSetting(kRegistryKey, kLastUsed, platform::SettingsType::Binary, whirlpool), 0);
    write(runFile, pond);
    Picture picture = test::testPicture(45, 37, 3);
    std::vector<std::uint8_t> in = picture.pixels, out = picture.pixels;
    FilterRecord r = blockFor(picture, in, out, nullptr);
    r.hostProc = lendingHostProc;
    if (ours) r.hostSig = kOwnHostSignature;
    ASSERT_EQ(call(Selector::Prepare, &r), kResultOk);
    ASSERT_EQ(call(Selector::Start, &r), kResultOk);
    ASSERT_EQ(call(Selector::Continue, &r), kResultOk);
    call(Selector::Finish, &r);
    EXPECT_EQ(out, test::engineRender(ours ? pond : whirlpool, picture, nullptr));
    std::array<std::uint8_t, kRecordSize> stored{};
    ASSERT_EQ(platform::querySetting(kRegistryKey, kLastUsed, stored), 0);
    EXPECT_EQ(stored, whirlpool);  // another host's run saves it again; ours keeps it in the run
    EXPECT_EQ(read(runFile), std::vector<std::uint8_t>(pond.begin(), pond.end()));
    EXPECT_EQ(read(named), std::vector<std::uint8_t>(alighting.begin(), alighting.end()));
  }
  lentRunFile = 0;
}

}  // namespace
}  // namespace ondamere::host
