// SPDX-License-Identifier: MIT
// ondamere animate end to end: every format holds, frame by frame, what the filter renders with
// that frame's setting (each decoded with its own library); the default sweep; Ctrl-C.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <zlib.h>

#include <chrono>
#include <thread>

#include "animation/frame_settings.h"
#include "host/engine_reference.h"
#include "tools/command_runner.h"
#include "tools/gif_frames.h"
#include "tools/webp_animation.h"

extern char** environ;

namespace ondamere::cli {
namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;  // RGB pixels of each frame

std::vector<std::uint8_t> rgbOf(const std::uint8_t* rgba, std::size_t pixels) {
  std::vector<std::uint8_t> rgb;
  for (std::size_t i = 0; i < pixels; ++i) rgb.insert(rgb.end(), rgba + 4 * i, rgba + 4 * i + 3);
  return rgb;
}

Frames folderFrames(const std::string& folder) {
  Frames frames;
  for (const std::string& name : test::TempDir::namesIn(folder)) frames.push_back(readPicture(folder + "/" + name).pixels);
  return frames;
}

// Each frame's data (IDAT, then each fdAT without its sequence number) as a PNG of its own,
// decoded by libpng.
Frames apngFrames(const std::string& file, const test::TempDir& dir) {
  const std::string bytes = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 8 |
           static_cast<std::uint8_t>(bytes[at + 3]);
  };
  auto chunk = [](const std::string& name, const std::string& data) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(data.size() >> shift);
    const std::string body = name + data;
    out += body;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(crc >> shift);
    return out;
  };
  std::string header;
  std::vector<std::string> data;
  std::uint32_t declared = 0;
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = u32(at);
    const std::string name = bytes.substr(at + 4, 4), body = bytes.substr(at + 8, length);
    if (name == "IHDR") header = body;
    if (name == "acTL") declared = u32(at + 8);
    if (name == "fcTL") data.emplace_back();
    if (name == "IDAT") data.back() += body;
    if (name == "fdAT") data.back() += body.substr(4);
    at += 12 + length;
  }
  EXPECT_EQ(declared, data.size());
  Frames frames;
  for (const std::string& d : data) {
    std::ofstream(dir.file(".frame.png"), std::ios::binary)
        << std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", d) + chunk("IEND", "");
    frames.push_back(readPicture(dir.file(".frame.png")).pixels);
  }
  return frames;
}

Frames gifFrames(const std::string& file) {
  Frames frames;
  for (const std::vector<std::uint8_t>& rgba : test::gifFrames(file)) frames.push_back(rgbOf(rgba.data(), rgba.size() / 4));
  return frames;
}

// The canvas of each frame: RGB, or RGBA with `alpha`.
Frames webpFrames(const std::string& file, bool alpha = false) {
  Frames frames;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  for (std::vector<std::uint8_t>& canvas : test::decodeWebpAnimation(bytes).canvases)
    frames.push_back(alpha ? std::move(canvas) : rgbOf(canvas.data(), canvas.size() / 4));
  return frames;
}

TEST_F(Command, EveryFormatHoldsWhatTheFilterRendersForEachFrame) {
  const test::Picture p = test::testPicture(12, 9, 3);
  const std::string in = picture(p, "in.png");
  const Record64 pond = builtin("POND"), whirlpool = builtin("WHIRLPOOL"), before = builtin("SIDE_VIEW");
  setLastUsed(before);
  Frames expected;
  for (int k = 0; k < 3; ++k)
    expected.push_back(test::engineRender(frameRecord(pond, frameParameters(parametersOf(pond), parametersOf(whirlpool), k, 3)), p));
  const Frames looped = {expected[0], expected[1], expected[2], expected[1]};

  struct Case {
    std::string output;
    bool loop;
    std::function<Frames(const std::string&)> decode;
  };
  const std::vector<Case> cases = {
      {"frames/", false, folderFrames},
      {"looped/", true, folderFrames},
      {"a.png", false, [&](const std::string& f) { return apngFrames(f, dir); }},
      {"a.gif", true, gifFrames},
      {"a.webp", false, [](const std::string& f) { return webpFrames(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::vector<std::string> words = {"animate", "--preset", "Pond", "--to", "Whirlpool", "--frames", "3"};
    if (c.loop) words.push_back("--loop");
    if (c.output == "a.webp") words.push_back("--lossless");
    words.insert(words.end(), {in, dir.file(c.output)});
    Outcome r = run(words);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Frames frames = c.decode(dir.file(c.output));
    ASSERT_EQ(frames.size(), c.loop ? 4u : 3u);
    for (std::size_t k = 0; k < frames.size(); ++k) EXPECT_EQ(frames[k], (c.loop ? looped : expected)[k]) << "frame " << k;
  }
  EXPECT_EQ(test::TempDir::namesIn(dir.file("frames")),
            (std::vector<std::string>{"frame-0001.png", "frame-0002.png", "frame-0003.png"}));
  EXPECT_EQ(lastUsed(), before);  // each frame passed through "Last Used"; it is as it was
}

TEST_F(Command, AnimatedPngAndWebpKeepTransparency) {
  const test::Picture p = test::testPicture(11, 7, 4);
  const std::string in = picture(p, "in.png");
  const Record64 pond = builtin("POND");
  ParameterSet end = parametersOf(pond);
  end[wave1Sweep] = 100;
  end[wave2Sweep] = 100;
  ParameterSet start = end;
  start[wave1Sweep] = start[wave2Sweep] = 0;
  const Frames expected = {test::engineRender(frameRecord(pond, start), p), test::engineRender(frameRecord(pond, end), p)};
  ASSERT_EQ(run({"animate", "--preset", "Pond", "--frames", "2", in, dir.file("a.png")}).code, 0);
  ASSERT_EQ(run({"animate", "--preset", "Pond", "--frames", "2", "--lossless", in, dir.file("a.webp")}).code, 0);
  EXPECT_EQ(apngFrames(dir.file("a.png"), dir), expected);
  EXPECT_EQ(webpFrames(dir.file("a.webp"), true), expected);
}

TEST_F(Command, ByDefaultBothWavesSweepOnceFromAFreshStoresFirstPreset) {
  const test::Picture p = test::testPicture(10, 8, 3);
  const std::string in = picture(p, "in.png");
  Outcome r = run({"animate", "--frames", "2", in, dir.file("frames/")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "ondamere: no \"Last Used\" setting yet; using the preset Alighting\n");
  ParameterSet start = parametersOf(builtin("ALIGHTING")), end = start;
  start[wave1Sweep] = start[wave2Sweep] = 0;
  end[wave1Sweep] = end[wave2Sweep] = 100;
  EXPECT_EQ(folderFrames(dir.file("frames")), (Frames{test::engineRender(frameRecord(builtin("ALIGHTING"), start), p),
                                                      test::engineRender(frameRecord(builtin("ALIGHTING"), end), p)}));
  EXPECT_EQ(lastUsed(), std::nullopt);
}

TEST_F(Command, TheLastFrameComesFromARecordFileOrChangesOverTheFirst) {
  const test::Picture p = test::testPicture(10, 8, 3);
  const std::string in = picture(p, "in.png");
  ASSERT_EQ(run({"presets", "export", "Whirlpool", dir.file("whirlpool.rec")}).code, 0);
  ParameterSet whirlpool = parametersOf(builtin("WHIRLPOOL")), pond = parametersOf(builtin("POND"));
  whirlpool[refraction] = 0;
  pond[wave1Intensity] = 0;
  struct Case {
    std::vector<std::string> options;
    ParameterSet last;
  };
  for (const Case& c : {Case{{"--to", dir.file("whirlpool.rec"), "--set-to", "refraction=-50"}, whirlpool},
                        Case{{"--set-to", "wave1Intensity=0"}, pond}}) {
    std::filesystem::remove_all(dir.file("frames"));
    std::vector<std::string> words = {"animate", "--preset", "Pond", "--frames", "2"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    words.insert(words.end(), {in, dir.file("frames/")});
    Outcome r = run(words);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(folderFrames(dir.file("frames")),
              (Frames{test::engineRender(builtin("POND"), p), test::engineRender(frameRecord(builtin("POND"), c.last), p)}));
  }
}

TEST_F(Command, AnimatedWebpHasNothingWebpinfoWarnsAbout) {
  for (int channels : {3, 4})
    for (const std::vector<std::string>& quality :
         {std::vector<std::string>{}, {"--lossless"}, {"--quality", "70"}}) {
      SCOPED_TRACE(std::to_string(channels) + " channels " + (quality.empty() ? "" : quality[0]));
      const std::string in = picture(test::testPicture(21, 13, channels), "in.png");
      std::vector<std::string> words = {"animate", "--preset", "Pond", "--frames", "3"};
      words.insert(words.end(), quality.begin(), quality.end());
      words.insert(words.end(), {in, dir.file("a.webp")});
      ASSERT_EQ(run(words).code, 0);
      const std::string report = dir.file(".webpinfo");
      const int status = std::system(("webpinfo " + quoted(dir.file("a.webp")) + " >" + quoted(report) + " 2>&1").c_str());
      const std::string text = slurp(report);
      EXPECT_EQ(status, 0) << text;
      EXPECT_EQ(text.find("Warning"), std::string::npos) << text;
      EXPECT_NE(text.find("No error detected."), std::string::npos) << text;
      EXPECT_NE(text.find(channels == 4 ? "Alpha: 1" : "Alpha: 0"), std::string::npos) << text;
      std::filesystem::remove(report);
    }
}

// A full disk, as a limit on the size of any file the command writes: a clear error, and
// neither the output nor a temporary is left.
TEST_F(Command, AnAnimationThatFillsTheDiskLeavesNothing) {
  const std::string in = picture(test::testPicture(160, 120, 3), "in.png");
  for (const std::string output : {"a.webp", "a.png", "a.gif", "frames/", "a.mp4", "a.webm"}) {
    SCOPED_TRACE(output);
    Outcome r = run({"animate", "--preset", "Pond", "--frames", "6", in, dir.file(output)}, "trap '' XFSZ; ulimit -f 16;");
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_EQ(r.err.rfind("ondamere: cannot write ", 0), 0u) << r.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.png"}));
  }
}

TEST_F(Command, AnimateRefusesWhatItCannotWrite) {
  const std::string in = picture(test::testPicture(6, 5, 3), "in.png");
  std::filesystem::create_directory(dir.file("full"));
  std::ofstream(dir.file("full/mine.txt")) << "mine";
  ::mkfifo(dir.file("fifo.gif").c_str(), 0600);
  struct Case {
    std::vector<std::string> words;
    int code;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {{in, dir.file("a.avi")}, 2, "the output must end in .webp, .png, .gif, .mp4, .webm or /"},
           {{"--format", "avi", in, dir.file("a.mp4")}, 2, "--format takes webp, png, gif, mp4 or webm"},
           {{"--format", "mp4", in, dir.file("clip/")}, 2, "a folder of frames (OUT/) takes no --format"},
           {{"--quality", "80", in, dir.file("a.gif")}, 2, "--quality goes with a .webp, .mp4 or .webm output"},
           {{"--no-dither", in, dir.file("a.webp")}, 2, "--no-dither goes with a .gif output"},
           {{"--lossless", in, dir.file("a.gif")}, 2, "--lossless goes with a .webp output"},
           {{"--lossless", "--quality", "80", in, dir.file("a.webp")}, 2, "--lossless and --quality exclude each other"},
           {{in, dir.file("missing/a.mp4")}, 4, "cannot create a temporary file"},
           {{in, dir.file("full")}, 2, "the output must end in"},
           {{"--format", "webm", in, dir.file("full")}, 4, "not a regular file"},
           {{"--frames", "0", in, dir.file("a.gif")}, 2, "--frames takes a whole number from 1 to 10000"},
           {{in, dir.file("full/")}, 4, "the folder is not empty"},
           {{in, dir.file("fifo.gif")}, 4, "not a regular file"},
           {{"--set-to", "nosuch=1", in, dir.file("a.gif")}, 6, "ondamere: --set-to: no parameter is named 'nosuch'"},
           {{"--set-to", "refraction=101", in, dir.file("a.gif")}, 6, "ondamere: --set-to refraction: 101 is outside"},
           {{"--set-to", "refraction", in, dir.file("a.gif")}, 6, "ondamere: --set-to takes NAME=VALUE"},
           {{"--set", "refraction=101", in, dir.file("a.gif")}, 6, "ondamere: --set refraction: 101 is outside"},
       }) {
    std::vector<std::string> words = {"animate", "--preset", "Pond"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    Outcome r = run(words);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  std::filesystem::remove(dir.file("fifo.gif"));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"full", "in.png"}));
  EXPECT_EQ(test::TempDir::namesIn(dir.file("full")), (std::vector<std::string>{"mine.txt"}));
}

// The temporary output beside `output` once it holds something: the first frame is done.
bool started(const test::TempDir& dir, const std::string& output) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("." + output + ".", 0) != 0) continue;
    std::error_code error;
    if (entry.is_directory() ? !std::filesystem::is_empty(entry.path(), error) : entry.file_size(error) > 0) return true;
  }
  return false;
}

TEST_F(Command, CtrlCDuringAnAnimationWritesNothing) {
  const std::string in = picture(test::testPicture(160, 120, 3), "in.png");
  for (const std::string output : {"frames", "a.gif", "a.webp", "a.mp4"}) {
    SCOPED_TRACE(output);
    const std::string target = dir.file(output) + (output == "frames" ? "/" : "");
    std::vector<std::string> words = {ONDAMERE_COMMAND_PATH, "animate", "--preset", "Pond", "--frames", "10000", in, target};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, dir.file(".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!started(dir, output) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, SIGINT);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_EQ(slurp(dir.file(".err")), "ondamere: interrupted; nothing written\n");
    std::filesystem::remove(dir.file(".err"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.png"}));
  }
}

}  // namespace
}  // namespace ondamere::cli
