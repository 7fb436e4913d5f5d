// SPDX-License-Identifier: MIT
// ondamere apply --out-dir: one setting over many pictures, failures reported one by one.
#include <gtest/gtest.h>

#include "host/engine_reference.h"
#include "tools/command_runner.h"

namespace ondamere::cli {
namespace {

TEST_F(Command, ABatchWritesTheGoodPicturesAndReportsTheBadOnes) {
  test::Picture first = test::testPicture(14, 9, 3), second = test::testPicture(9, 14, 4);
  const std::string a = picture(first, "a.png"), b = picture(second, "b.png");
  { std::ofstream(dir.file("broken.png")) << "not a picture"; }
  std::filesystem::create_directory(dir.file("out"));
  const Record64 pond = builtin("POND"), before = builtin("WHIRLPOOL");
  setLastUsed(before);

  Outcome r = run({"apply", "--preset", "Pond", "--out-dir", dir.file("out"), a, dir.file("broken.png"), b});
  EXPECT_EQ(r.code, 3);
  const std::string broken = dir.file("broken.png");
  // The file is named once, by the message that names it; one without it gets it in front.
  EXPECT_EQ(r.err, std::string("ondamere: ").append(broken).append(": not a picture file (PNG, JPEG, TIFF, WebP, HEIF or AVIF)\nondamere: 2 done, 1 failed\n"));
  EXPECT_EQ(readPicture(dir.file("out/a.png")).pixels, test::engineRender(pond, first));
  EXPECT_EQ(readPicture(dir.file("out/b.png")).pixels, test::engineRender(pond, second));
  EXPECT_FALSE(std::filesystem::exists(dir.file("out/broken.png")));
  EXPECT_EQ(lastUsed(), before);  // not every picture succeeded

  // Outputs that exist are kept and reported, unless --overwrite.
  std::ofstream(dir.file("out/a.png"), std::ios::trunc) << "mine";
  r = run({"apply", "--preset", "Pond", "--out-dir", dir.file("out"), a, b});
  EXPECT_EQ(r.code, 4);
  EXPECT_NE(r.err.find("out/a.png exists; --overwrite replaces it\n"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(dir.file("out/a.png")), "mine");

  r = run({"apply", "--preset", "Pond", "--overwrite", "--format", "png", "--out-dir", dir.file("out"), a, b});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "ondamere: 2 done, 0 failed\n");
  EXPECT_EQ(readPicture(dir.file("out/a.png")).pixels, test::engineRender(pond, first));
  EXPECT_EQ(lastUsed(), pond);
  EXPECT_EQ(test::TempDir::namesIn(dir.file("out")), (std::vector<std::string>{"a.png", "b.png"}));

  // --format names the outputs; JPEG refuses transparency for that picture alone.
  r = run({"apply", "--preset", "Pond", "--format", "jpg", "--out-dir", dir.file("out"), a, b});
  EXPECT_EQ(r.code, 4);
  EXPECT_TRUE(std::filesystem::exists(dir.file("out/a.jpg")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("out/b.jpg")));
  EXPECT_NE(r.err.find("1 done, 1 failed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("ondamere: " + b + ": JPEG cannot keep its transparency"), std::string::npos) << r.err;

  // An alpha channel that is opaque everywhere is no transparency: JPEG takes it, as apply does.
  test::Picture opaque = second;
  for (std::size_t i = 3; i < opaque.pixels.size(); i += 4) opaque.pixels[i] = 255;
  const std::string c = picture(opaque, "c.png");
  r = run({"apply", "--preset", "Pond", "--format", "jpg", "--out-dir", dir.file("out"), c});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(run({"apply", "--preset", "Pond", c, dir.file("c.jpg")}).code, 0);
  EXPECT_EQ(slurp(dir.file("out/c.jpg")), slurp(dir.file("c.jpg")));
  EXPECT_EQ(readPicture(dir.file("c.jpg")).channels, 3);
}

// An --out-dir that is no folder is one line and status 4, before any picture is read or filtered.
TEST_F(Command, ABatchIntoNoFolderFailsOnceAndChangesNothing) {
  const std::string a = picture(test::testPicture(14, 9, 3), "a.png");
  { std::ofstream(dir.file("file")) << "mine"; }
  const Record64 before = builtin("WHIRLPOOL");
  setLastUsed(before);
  struct Case {
    std::string folder, reason;
  };
  for (const Case& c : {Case{dir.file("missing"), "no such folder"}, Case{dir.file("missing/"), "no such folder"},
                        Case{dir.file("file"), "not a folder"}}) {
    const Outcome r = run({"apply", "--preset", "Pond", "--out-dir", c.folder, a, a});
    EXPECT_EQ(r.code, 4) << c.folder;
    EXPECT_EQ(r.err, "ondamere: cannot write into " + c.folder + ": " + c.reason + "\n");
  }
  EXPECT_EQ(slurp(dir.file("file")), "mine");
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
  EXPECT_EQ(lastUsed(), before);
}

}  // namespace
}  // namespace ondamere::cli
