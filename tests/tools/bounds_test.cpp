// SPDX-License-Identifier: MIT
// Every input has a bound: what is not a picture, a record or a settings file, or declares more
// than it holds, is refused at once, with one line and its own status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include "host/engine_reference.h"
#include "tools/command_runner.h"

namespace ondamere::cli {
namespace {

namespace fs = std::filesystem;

// A PNG of a header declaring width x height (8-bit RGB, or 16-bit RGBA), a little image data
// and the end.
std::string declaringPng(std::uint32_t width, std::uint32_t height, bool deep) {
  auto be = [](std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += char((v >> s) & 0xFF);
  };
  auto chunk = [&](std::string& out, const char* type, const std::string& data) {
    be(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    be(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  };
  std::string header;
  be(header, width);
  be(header, height);
  header += deep ? std::string{16, 6, 0, 0, 0} : std::string{8, 2, 0, 0, 0};
  std::string png = "\x89PNG\r\n\x1A\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", std::string("\x78\x9C\x63\x00\x00\x00\x01\x00\x01", 9));
  chunk(png, "IEND", "");
  return png;
}

class Bounds : public Command {
 protected:
  std::string file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.file(name), std::ios::binary) << bytes;
    return dir.file(name);
  }
  const fs::path temporary = dir.path() / "tmp";
  test::EnvOverride tmpdir{"TMPDIR", temporary.c_str()};
};

TEST_F(Bounds, InputsThatCouldNeverEndOrDeclareTooMuchAreRefusedAtOnce) {
  fs::create_directory(temporary);
  const std::string in = picture(test::testPicture(14, 9, 3), "in.png"), out = dir.file("out.png");
  const std::string giant = file("giant.png", declaringPng(32767, 32767, true));
  const std::string wide = file("wide.png", declaringPng(30000, 30000, false));
  const std::string streamed = file("streamed.bin", declaringPng(30000, 30000, false).substr(0, 33) + std::string(1 << 20, '\0'));
  ASSERT_LT(fs::file_size(giant), 100u);
  struct Case {
    std::vector<std::string> words;
    std::string environment, input;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {{"apply", "--record", "/dev/zero", in, out}, "", "/dev/null", 6, "cannot read /dev/zero: not a regular file"},
      {{"presets", "import", "/dev/zero", "X"}, "", "/dev/null", 6, "cannot read /dev/zero: not a regular file"},
      {{"apply", "--record", dir.path().string(), in, out}, "", "/dev/null", 6, "cannot read " + dir.path().string() + ": not a regular file"},
      {{"apply", "--preset", "Pond", "-", out}, "", "/dev/zero", 3, "standard input: not a picture file (PNG, JPEG, TIFF, WebP, HEIF or AVIF)"},
      {{"apply", "--preset", "Pond", "-", out}, "", streamed, 3, "standard input: damaged PNG file (not a chunk at byte 33)"},
      {{"apply", "--preset", "Pond", giant, out}, "", "/dev/null", 3,
       giant + ": 32767 x 32767 is 1073676289 pixels, more than the limit of 1000000000 (--max-pixels)"},
      {{"apply", "--preset", "Pond", wide, out}, "", "/dev/null", 3,
       wide + ": damaged PNG file (9 bytes of image data cannot hold 30000 x 30000 pixels)"},
      {{"apply", "--preset", "Pond", "--max-pixels", "100", in, out}, "", "/dev/null", 3,
       in + ": 14 x 9 is 126 pixels, more than the limit of 100 (--max-pixels)"},
      {{"apply", "--preset", "Pond", in, out}, "ONDAMERE_MAX_PIXELS=125", "/dev/null", 3,
       in + ": 14 x 9 is 126 pixels, more than the limit of 125 (--max-pixels)"},
      {{"apply", "--preset", "Pond", "--mask", in, in, out}, "ONDAMERE_MAX_PIXELS=1", "/dev/null", 3,
       in + ": 14 x 9 is 126 pixels, more than the limit of 1 (--max-pixels)"},
      {{"apply", "--preset", "Pond", in, out}, "ONDAMERE_MAX_PIXELS=many", "/dev/null", 2,
       "ONDAMERE_MAX_PIXELS takes a whole number of pixels from 1, not 'many'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const auto start = std::chrono::steady_clock::now();
    const Outcome r = run(c.words, c.environment, "", c.input);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.err, "ondamere: " + c.message + "\n");
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(test::TempDir::namesIn(temporary).empty());  // standard input stays in memory
  }
}

// A FIFO as the settings file blocked every command in open(); an unwritable store printed a
// stray line and "error 5".
TEST_F(Bounds, ASettingsStoreThatCannotBeUsedIsOneLineNamingItAndWhy) {
  const std::string in = picture(test::testPicture(14, 9, 3), "in.png"), out = dir.file("out.png");
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string plain = file("plain", "x");
  const std::string record = dir.file("pond.rec");
  ASSERT_EQ(run({"presets", "export", "Pond", record}).code, 0);
  struct Case {
    std::vector<std::string> words;
    std::string store, message;
  };
  const Case cases[] = {
      {{"presets", "list"}, fifo, "cannot read the settings store: " + fifo + ": not a regular file"},
      {{"apply", "--record", record, in, out}, fifo, "cannot read \"Last Used\": " + fifo + ": not a regular file"},
      {{"presets", "import", record, "Mine"}, fifo, "cannot store the preset: " + fifo + ": not a regular file"},
      {{"apply", "--record", record, in, out}, plain + "/settings.bin", "cannot read \"Last Used\": " + plain + "/settings.bin: Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const Outcome r = run(c.words, "ONDAMERE_SETTINGS=" + quoted(c.store) + " timeout 20");
    EXPECT_EQ(r.code, 6);
    EXPECT_EQ(r.err, "ondamere: " + c.message + "\n");
  }
}

TEST_F(Bounds, PresetNamesShowAsTheyAreAndTheBoxListsEveryPreset) {
  const std::string record = dir.file("pond.rec");
  ASSERT_EQ(run({"presets", "export", "Pond", record}).code, 0);
  struct Case {
    std::string name, message;
  };
  const Case cases[] = {
      {"evil\nWhirlpool", "the preset name has a control character at byte 5"},
      {"\x1B]0;title\x07", "the preset name has a control character at byte 1"},
      {"rub\x7Fout", "the preset name has a control character at byte 4"},
      {"caf\xE9", "the preset name has a byte that is not UTF-8 at byte 4"},
      {"csi\xC2\x9B" "2J", "the preset name has a control character at byte 4"},
      {"txt\xE2\x80\xAE" "exe.", "the preset name has a bidirectional control character at byte 4"},
      {"\xE2\x81\xA7" "x", "the preset name has a bidirectional control character at byte 1"},
  };
  for (const Case& c : cases) {
    const Outcome r = run({"presets", "import", record, c.name});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "ondamere: " + c.message + "\n");
  }
  EXPECT_EQ(run({"presets", "import", record, "caf\xC3\xA9"}).code, 0);
  // Names a store made elsewhere holds are listed with those characters escaped.
  ASSERT_EQ(platform::setSetting(kRegistryKey, "csi\xC2\x9B" "2J", platform::SettingsType::Binary, builtin("POND")), 0);
  ASSERT_EQ(platform::setSetting(kRegistryKey, "txt\xE2\x80\xAE" "exe.", platform::SettingsType::Binary, builtin("POND")), 0);
  const Outcome listed = run({"presets", "list"});
  EXPECT_NE(listed.out.find("csi\\xC2\\x9B2J\n"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("txt\\xE2\\x80\\xAEexe.\n"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("\xC2\x9B"), std::string::npos);
  for (const std::string name : {"csi\xC2\x9B" "2J", "txt\xE2\x80\xAE" "exe."})
    ASSERT_EQ(platform::deleteSetting(kRegistryKey, name), 0);

  // 149 user presets and "Last Used" fill the box's 150 places: one more is refused.
  for (int i = 1; i < 149; ++i)
    ASSERT_EQ(platform::setSetting(kRegistryKey, "P" + std::to_string(i), platform::SettingsType::Binary, builtin("POND")), 0);
  Outcome r = run({"presets", "import", record, "P149"});
  EXPECT_EQ(r.code, 6);
  EXPECT_EQ(r.err, "ondamere: the settings store holds 149 user presets, as many as the preset box lists beside \"Last Used\"\n");
  EXPECT_EQ(run({"presets", "import", record, "P7"}).code, 0);  // replacing one is fine
  // A store filled beyond the box elsewhere still shows its "Last Used".
  for (int i = 149; i < 160; ++i)
    ASSERT_EQ(platform::setSetting(kRegistryKey, "P" + std::to_string(i), platform::SettingsType::Binary, builtin("POND")), 0);
  setLastUsed(builtin("WHIRLPOOL"));
  r = run({"presets", "show", "Last Used"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, run({"presets", "show", "Whirlpool"}).out);
}

}  // namespace
}  // namespace ondamere::cli
