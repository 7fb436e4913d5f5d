// SPDX-License-Identifier: MIT
// The `ondamere` command run as a user runs it: the bytes it writes equal the engine's for the
// same setting, "Last Used" afterwards, and one line and a distinct exit code for each failure.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "host/engine_reference.h"
#include "tools/command_runner.h"

namespace ondamere::cli {
namespace {

TEST_F(Command, ApplyWritesTheEnginesBytesAndKeepsTheSettingAsLastUsed) {
  // The chosen setting: a built-in preset with two parameters changed by name.
  Record64 expected = builtin("WHIRLPOOL");
  ParameterSet params{};
  unpackRecord(ConstRecord(expected), params);
  params[wave1Frequency] = 60;
  params[transparencyMask] = 1;
  packParameters(params, Record(expected));

  for (int channels : {3, 4})
    for (bool withMask : {false, true}) {
      SCOPED_TRACE(::testing::Message() << channels << " channels" << (withMask ? ", mask" : ""));
      test::Picture p = test::testPicture(41, 35, channels);
      std::vector<std::uint8_t> mask = test::testMask(41, 35);
      std::string in = picture(p, "in.png");
      std::vector<std::string> words{"apply", "--preset", "whirlpool", "--set", "wave1Frequency=10,transparencyMask=1",
                                     in, dir.file("out.png")};
      if (withMask) {
        test::writeGreyPng(dir.file("mask.png"), 41, 35, mask);
        words.insert(words.begin() + 1, {"--mask", dir.file("mask.png")});
      }
      Outcome r = run(words);
      ASSERT_EQ(r.code, 0) << r.err;
      EXPECT_EQ(r.err, "");
      Image out = readPicture(dir.file("out.png"));
      ASSERT_EQ(out.channels, channels);
      std::vector<std::uint8_t> reference = test::engineRender(expected, p, withMask ? &mask : nullptr);
      EXPECT_NE(reference, p.pixels);
      EXPECT_EQ(out.pixels, reference);
      EXPECT_EQ(lastUsed(), expected);

      // Repeated without options: the plug-in renders "Last Used", the same bytes.
      ASSERT_EQ(run({"apply", in, dir.file("again.png")}).code, 0);
      if (!withMask) {
        EXPECT_EQ(readPicture(dir.file("again.png")).pixels, reference);
      }
    }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"again.png", "in.png", "mask.png", "out.png"}));
}

TEST_F(Command, EveryThreadCountWritesTheSameBytesAndTimingIsOneLine) {
  test::Picture p = test::testPicture(37, 70, 4);
  std::string in = picture(p, "in.png");
  test::writeGreyPng(dir.file("mask.png"), 37, 70, test::testMask(37, 70));
  std::string reference;
  for (const char* threads : {"1", "2", "3", "15", "200"}) {
    SCOPED_TRACE(threads);
    Outcome r = run({"apply", "--preset", "Whirlpool", "--mask", dir.file("mask.png"), "--threads", threads, "--timing",
                     in, dir.file("out.png")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::regex_match(r.err, std::regex("timing: read [0-9]+ ms, filter [0-9]+ ms, write [0-9]+ ms\n")))
        << r.err;
    std::string bytes = slurp(dir.file("out.png"));
    if (reference.empty()) reference = bytes;
    EXPECT_EQ(bytes, reference);
  }
  EXPECT_EQ(run({"apply", "--threads", "0", in, dir.file("out.png")}).code, 2);
}

TEST_F(Command, ARecordFileAndHostColoursReachThePlugin) {
  Record64 pond = builtin("POND");
  {
    std::ofstream(dir.file("pond.rec"), std::ios::binary).write(reinterpret_cast<const char*>(pond.data()), 64);
  }
  test::Picture p = test::testPicture(20, 20, 3);
  std::string in = picture(p, "in.png");
  Outcome r = run({"apply", "--record", dir.file("pond.rec"), "--foreground", "102030", "--background", "#FFEEDD", in,
               dir.file("out.png")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readPicture(dir.file("out.png")).pixels, test::engineRender(pond, p));
  EXPECT_EQ(lastUsed(), pond);
}

TEST_F(Command, EveryFailureIsOneLineAnExitCodeAndNoOutput) {
  Record64 before = builtin("ALIGHTING");
  test::Picture rgb = test::testPicture(16, 12, 3), rgba = test::testPicture(16, 12, 4);
  std::string in = picture(rgb, "in.png"), inAlpha = picture(rgba, "alpha.png");
  test::writeGreyPng(dir.file("small-mask.png"), 15, 12, std::vector<std::uint8_t>(15 * 12, 255));
  { std::ofstream(dir.file("text.txt")) << "no module"; }
  std::string out = dir.file("out.png");
  struct Case {
    std::vector<std::string> words;
    std::string environment;
    int code;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"apply", "--bogus", in, out}, "", 2, "unknown option --bogus"},
      {{"apply", in}, "", 2, "an input and an output"},
      {{"apply", in, dir.file("out.gif")}, "", 2, ".png, .jpg, .jpeg, .tif, .tiff, .webp, .heic, .heif or .avif"},
      {{"frobnicate"}, "", 2, "unknown command"},
      {{"apply", dir.file("missing.png"), out}, "", 3, "missing.png"},
      {{"apply", dir.file("text.txt"), out}, "", 3, "not a picture file (PNG, JPEG, TIFF, WebP, HEIF or AVIF)"},
      {{"apply", inAlpha, dir.file("out.jpg")}, "", 4, "transparency"},
      {{"apply", "--plugin", dir.file("none.so"), in, out}, "", 5, "cannot find the plug-in module"},
      {{"apply", "--plugin", dir.file("text.txt"), in, out}, "", 5, "is not a plug-in module"},
      {{"apply", "--plugin", NO_ENTRY_MODULE_PATH, in, out}, "", 5, "exports no ENTRYPOINT"},
      {{"apply", "--preset", "Nowhere", in, out}, "", 6, "no preset is named 'Nowhere'"},
      {{"apply", "--set", "wave1Frequency=999", in, out}, "", 6, "999 is outside the dialog's range, -50 to 50"},
      {{"apply", "--set", "wave1Intensity=-1", in, out}, "", 6, "-1 is outside the dialog's range, 0 to 100"},
      {{"apply", in, out, out}, "", 2, "an input and an output"},
      {{"apply", "--record", in, in, out}, "", 6, "64 bytes"},
      {{"apply", "--mask", dir.file("small-mask.png"), in, out}, "", 7, "the mask is 15 x 12, the picture 16 x 12"},
      {{"apply", "--mask", in, in, out}, "", 7, "not a greyscale image"},
      {{"apply", "--preset", "Pond", "--plugin", FAKE_PLUGIN_PATH, in, out}, "FAKE_PLUGIN=fail:-1", 8, "result -1"},
      {{"apply", "--preset", "Pond", "--plugin", FAKE_PLUGIN_PATH, in, out}, "FAKE_PLUGIN=fail:-108", 9, "-108"},
      {{"apply", "--preset", "Pond", "--plugin", FAKE_PLUGIN_PATH, in, out}, "FAKE_PLUGIN=fail:-128", 10, "-128"},
      {{"apply", "--preset", "Pond", "--plugin", FAKE_PLUGIN_PATH, in, out}, "FAKE_PLUGIN=fail:-30100", 11, "-30100"},
      {{"apply", "--preset", "Pond", "--plugin", FAKE_PLUGIN_PATH, in, out}, "FAKE_PLUGIN=interrupt", 130, "interrupted"},
  };
  for (bool hadLastUsed : {true, false}) {
    if (hadLastUsed) setLastUsed(before);
    else platform::deleteSetting(kRegistryKey, kLastUsed);
    for (const Case& c : cases) {
      std::string line = c.environment;
      for (const std::string& w : c.words) line += " " + w;
      SCOPED_TRACE(line);
      Outcome r = run(c.words, c.environment);
      EXPECT_EQ(r.code, c.code) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_EQ(r.err.rfind("ondamere: ", 0), 0u) << r.err;
      EXPECT_FALSE(std::filesystem::exists(out));
      EXPECT_EQ(lastUsed(), hadLastUsed ? std::optional<Record64>(before) : std::nullopt);
    }
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"alpha.png", "in.png", "small-mask.png", "text.txt"}));
  // The stand-in plug-in works when asked to: the command honours the planes it requests.
  Outcome ok = run({"apply", "--plugin", FAKE_PLUGIN_PATH, inAlpha, out});
  ASSERT_EQ(ok.code, 0) << ok.err;
  Image inverted = readPicture(out);
  for (std::size_t i = 0; i < inverted.pixels.size(); ++i)
    EXPECT_EQ(inverted.pixels[i], i % 4 == 3 ? rgba.pixels[i] : 255 - rgba.pixels[i]) << i;
}

TEST_F(Command, APluginNamedWithoutAFolderIsTheFileInTheWorkingFolder) {
  std::filesystem::copy_file(FAKE_PLUGIN_PATH, dir.file("plugin.so"));
  test::Picture p = test::testPicture(9, 7, 3);
  std::string in = picture(p, "in.png");
  Outcome r = run({"apply", "--plugin", "plugin.so", "in.png", "out.png"}, "", dir.path().string());
  ASSERT_EQ(r.code, 0) << r.err;
  Image inverted = readPicture(dir.file("out.png"));
  ASSERT_EQ(inverted.pixels.size(), p.pixels.size());
  for (std::size_t i = 0; i < p.pixels.size(); ++i) EXPECT_EQ(inverted.pixels[i], 255 - p.pixels[i]) << i;
}

TEST_F(Command, PresetsAreListedShownExportedAndImported) {
  Record64 pond = builtin("POND"), marked = builtin("POND"), broken = builtin("POND");
  marked[kUserMarkByte] |= kUserMark;
  storeChecksum(Record(marked));
  broken[20] ^= 1;
  platform::setSetting(kRegistryKey, "Mine", platform::SettingsType::Binary, marked);
  platform::setSetting(kRegistryKey, "Broken", platform::SettingsType::Binary, broken);
  setLastUsed(pond);

  Outcome list = run({"presets"});
  ASSERT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(list.out,
            "#Mine\n?Broken\n>Last Used\nAlighting\nMy Home\nPond\nSide View\nTrack Curve\nOndamere\nWhirlpool\n");

  Outcome show = run({"presets", "show", "side view"});
  ASSERT_EQ(show.code, 0) << show.err;
  EXPECT_EQ(std::count(show.out.begin(), show.out.end(), '\n'), kParamCount);
  EXPECT_NE(show.out.find("wave1PlacementV        70\n"), std::string::npos) << show.out;  // stored 169
  EXPECT_NE(show.out.find("backgroundColor        Transparent,E3D9CB\n"), std::string::npos) << show.out;
  EXPECT_EQ(run({"presets", "show", "?Broken"}).code, 6);

  ASSERT_EQ(run({"presets", "export", "#mine", dir.file("mine.rec")}).code, 0);
  EXPECT_EQ(slurp(dir.file("mine.rec")), std::string(marked.begin(), marked.end()));

  {
    std::ofstream(dir.file("broken.rec"), std::ios::binary).write(reinterpret_cast<const char*>(broken.data()), 64);
  }
  Outcome refused = run({"presets", "import", dir.file("broken.rec"), "Calm"});
  EXPECT_EQ(refused.code, 6);
  EXPECT_NE(refused.err.find("not a valid preset record"), std::string::npos) << refused.err;
  EXPECT_EQ(run({"presets", "import", dir.file("mine.rec"), "Last Used"}).code, 2);
  EXPECT_EQ(run({"presets", "import", dir.file("mine.rec"), "A name of twenty-three!"}).code, 2);
  ASSERT_EQ(run({"presets", "import", dir.file("mine.rec"), "Calm"}).code, 0);
  ASSERT_EQ(run({"presets", "export", "Pond", dir.file("pond.rec")}).code, 0);
  ASSERT_EQ(run({"presets", "import", dir.file("pond.rec"), "Still`"}).code, 0);
  list = run({"presets", "list"});
  EXPECT_NE(list.out.find(">Last Used\n#Calm\n#Still\nAlighting"), std::string::npos) << list.out;
}

// `presets show` prints what --set takes: every built-in preset, shown and set over another,
// filters to the same bytes.
TEST_F(Command, EachPresetShownAndSetIsTheSameSetting) {
  const std::string in = picture(test::testPicture(24, 18, 3), "in.png");
  for (const char* name : {"Alighting", "My Home", "Pond", "Side View", "Track Curve", "Ondamere", "Whirlpool"}) {
    Outcome show = run({"presets", "show", name});
    ASSERT_EQ(show.code, 0) << show.err;
    std::string assignments;
    std::istringstream lines(show.out);
    for (std::string parameter, value; lines >> parameter >> value;)
      assignments += (assignments.empty() ? "" : ",") + parameter + "=" + value;
    ASSERT_EQ(run({"apply", "--preset", name, in, dir.file("preset.png")}).code, 0);
    Outcome set = run({"apply", "--preset", "Whirlpool", "--set", assignments, in, dir.file("set.png")});
    ASSERT_EQ(set.code, 0) << name << ": " << set.err;
    EXPECT_EQ(slurp(dir.file("set.png")), slurp(dir.file("preset.png"))) << name;
  }
}

TEST_F(Command, EverySubcommandHasHelp) {
  for (const char* command : {"apply", "presets"}) {
    Outcome r = run({command, "--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind(std::string("Usage: ondamere ") + command, 0), 0u) << r.out;
  }
  Outcome top = run({"--help"});
  EXPECT_EQ(top.code, 0);
  EXPECT_NE(top.out.find("Exit status:"), std::string::npos);
  EXPECT_EQ(run({}).code, 2);
}

// A command given the wrong number of files says which it takes: edit's output may be left out.
TEST_F(Command, AWrongNumberOfFilesIsRefusedWithWhatTheCommandTakes) {
  struct Case {
    std::vector<std::string> words;
    const char* message;
  };
  for (const Case& c : {Case{{"apply", "in.png"}, "apply takes an input and an output file"},
                        Case{{"animate", "in.png"}, "animate takes an input file and an output"},
                        Case{{"edit"}, "edit takes an input file and an optional output"},
                        Case{{"edit", "in.png", "a.png", "b.png"}, "edit takes an input file and an optional output"}}) {
    const Outcome r = run(c.words);
    EXPECT_EQ(r.code, 2) << c.words[0];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// The overview's line for animate names every format that `animate --format` takes.
TEST_F(Command, OverviewNamesEveryAnimationFormat) {
  const std::string animate = run({"animate", "--help"}).out, top = run({"--help"}).out;
  const std::string key = "--format ";
  const std::size_t at = animate.find(key);
  ASSERT_NE(at, std::string::npos) << animate;
  std::string values = animate.substr(at + key.size(), animate.find(' ', at + key.size()) - at - key.size());
  const std::string line = top.substr(top.find("  animate "), top.find("  edit ") - top.find("  animate "));
  for (std::size_t start = 0; start <= values.size();) {
    const std::size_t bar = std::min(values.find('|', start), values.size());
    EXPECT_NE(line.find("." + values.substr(start, bar - start)), std::string::npos) << line;
    start = bar + 1;
  }
}

// Each help names the environment variables its command (and the module it loads) reads.
TEST_F(Command, EveryHelpListsTheEnvironmentItReads) {
  const std::vector<std::string> settings{"ONDAMERE_SETTINGS", "XDG_CONFIG_HOME"}, filter{"ONDAMERE_THREADS", "ONDAMERE_MAX_PIXELS"},
      dialog{"DISPLAY", "ONDAMERE_SCALE", "ONDAMERE_SCRIPT", "ONDAMERE_SHOT_DIR", "ONDAMERE_TRANSCRIPT",
             "ONDAMERE_SCREEN", "ONDAMERE_CLOCK", "ONDAMERE_FONT_FILE"};
  auto expectNamed = [](const Outcome& r, const std::vector<std::string>& names, bool named, const char* command) {
    const std::string environment = r.out.substr(std::min(r.out.find("\nEnvironment"), r.out.size()));
    for (const std::string& name : names)
      EXPECT_EQ(environment.find(name) != std::string::npos, named) << command << ": " << name << "\n" << r.out;
  };
  struct Case {
    const char* command;
    bool filters, dialogs;
  };
  for (const Case& c : {Case{"", true, true}, Case{"apply", true, false}, Case{"animate", true, false},
                        Case{"edit", true, true}, Case{"presets", false, false}}) {
    const Outcome r = *c.command ? run({c.command, "--help"}) : run({"--help"});
    ASSERT_EQ(r.code, 0) << c.command;
    expectNamed(r, settings, true, c.command);
    expectNamed(r, filter, c.filters, c.command);
    expectNamed(r, dialog, c.dialogs, c.command);
  }
  EXPECT_NE(run({"edit", "--help"}).out.find("Without a display and without --script"), std::string::npos);
}

}  // namespace
}  // namespace ondamere::cli
