// SPDX-License-Identifier: MIT
// What the command writes over: a symbolic link is written through, a file keeps its mode,
// anything but a regular file is refused; "-" is standard input and output. And what a first-time
// user sees.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/engine_reference.h"
#include "tools/command_runner.h"

namespace ondamere::cli {
namespace {

mode_t modeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(Command, DestinationsAreWrittenThroughOrRefused) {
  test::Picture p = test::testPicture(12, 9, 3);
  const std::string in = picture(p, "in.png");
  const Record64 pond = builtin("POND");
  const std::string pondBytes(pond.begin(), pond.end());
  enum class Expect { TargetWritten, ModeKept, Refused };
  struct Case {
    const char* what;
    std::string destination;  // made by `make`
    std::function<void()> make;
    Expect expect;
    std::string written;  // where the bytes land
    mode_t mode = 0;      // its mode afterwards (ModeKept)
  };
  const std::string target = dir.file("target.png"), link = dir.file("link.png");
  const auto existing = [&](mode_t mode) {
    return [&target, mode] {
      std::ofstream(target) << "old";
      ::chmod(target.c_str(), mode);
    };
  };
  const std::vector<Case> cases = {
      {"symbolic link", link, [&] { std::filesystem::create_symlink("target.png", link); }, Expect::TargetWritten, target},
      {"link to nothing yet", link, [&] { std::filesystem::create_symlink("target.png", link); }, Expect::TargetWritten,
       target},
      {"0600 file", target, existing(0600), Expect::ModeKept, target, 0600},
      // Replaced files lose set-user-ID and set-group-ID, as files written in place do.
      {"4755 file", target, existing(04755), Expect::ModeKept, target, 0755},
      {"2750 file", target, existing(02750), Expect::ModeKept, target, 0750},
      {"1644 file", target, existing(01644), Expect::ModeKept, target, 01644},
      {"FIFO", dir.file("fifo.png"), [&] { ::mkfifo(dir.file("fifo.png").c_str(), 0600); }, Expect::Refused, ""},
      {"device", "/dev/null", [] {}, Expect::Refused, ""},
  };
  for (const Case& c : cases)
    for (bool presetsExport : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (presetsExport ? ", presets export" : ", apply"));
      std::filesystem::remove(target);
      std::filesystem::remove(link);
      c.make();
      if (std::string(c.what) == "symbolic link") std::ofstream(target) << "old";
      Outcome r = presetsExport ? run({"presets", "export", "Pond", c.destination})
                                : run({"apply", "--preset", "Pond", "--format", "png", in, c.destination});
      if (c.expect == Expect::Refused) {
        EXPECT_EQ(r.code, 4) << r.err;
        EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        continue;
      }
      ASSERT_EQ(r.code, 0) << r.err;
      if (c.destination == link) {
        EXPECT_TRUE(std::filesystem::is_symlink(link));
      }
      if (c.expect == Expect::ModeKept) {
        EXPECT_EQ(modeOf(c.written), c.mode);
      }
      if (presetsExport) {
        EXPECT_EQ(slurp(c.written), pondBytes);
      } else {
        EXPECT_EQ(readPicture(c.written).pixels, test::engineRender(pond, p));
      }
    }
  std::filesystem::remove(dir.file("fifo.png"));
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"in.png"}));  // no temporary file left
}

TEST_F(Command, StandardInputAndOutputAreADash) {
  test::Picture p = test::testPicture(10, 8, 3);
  const std::string in = picture(p, "in.png");
  const Record64 pond = builtin("POND");
  Outcome r = run({"apply", "--preset", "Pond", "-", "-"}, "", "", in);
  ASSERT_EQ(r.code, 0) << r.err;
  {
    std::ofstream(dir.file("piped.png"), std::ios::binary) << r.out;
  }
  EXPECT_EQ(readPicture(dir.file("piped.png")).pixels, test::engineRender(pond, p));

  r = run({"apply", "--preset", "Pond", "--format", "jpg", in, "-"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 3), "\xFF\xD8\xFF");

  r = run({"presets", "export", "Pond", "-"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, std::string(pond.begin(), pond.end()));

  // Nothing on standard input is an unreadable picture.
  r = run({"apply", "--preset", "Pond", "-", dir.file("out.png")});
  EXPECT_EQ(r.code, 3) << r.err;
}

TEST_F(Command, AFreshStoreStartsFromThePresetTheDialogStartsWith) {
  test::Picture p = test::testPicture(10, 8, 3);
  const std::string in = picture(p, "in.png");
  Outcome r = run({"apply", in, dir.file("out.png")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "ondamere: no \"Last Used\" setting yet; using the preset Alighting\n");
  EXPECT_EQ(readPicture(dir.file("out.png")).pixels, test::engineRender(builtin("ALIGHTING"), p));
  EXPECT_EQ(lastUsed(), builtin("ALIGHTING"));

  // From then on "Last Used" serves, silently.
  r = run({"apply", in, dir.file("again.png")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace ondamere::cli
