// SPDX-License-Identifier: MIT
// Photographs keep what a photographer keeps: the upright picture by its EXIF orientation, the
// colour profile byte for byte, EXIF, XMP and IPTC, unless told to strip them. The files are made
// and checked by tools of their own (jpegtran, exiftool), not by the command's libraries.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>

#include "host/engine_reference.h"
#include "pictures/orientation.h"
#include "tools/command_runner.h"

namespace ondamere::cli {
namespace {

namespace fs = std::filesystem;

class Photographs : public Command {
 protected:
  // A tool's standard output; the test fails when the tool does.
  std::string tool(const std::string& line) {
    const std::string captured = dir.file(".tool");
    const int status = std::system((line + " >" + cli::quoted(captured) + " 2>/dev/null").c_str());
    EXPECT_EQ(status, 0) << line;
    std::string out = slurp(captured);
    fs::remove(captured);
    return out;
  }
  std::string tag(const std::string& name, const std::string& path) {
    std::string value = tool("exiftool -s3 -" + name + " " + cli::quoted(path));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  // A photograph as a camera writes one: 4:2:0 JPEG with EXIF (Artist, date taken, GPS, a
  // thumbnail), XMP, IPTC and an ICC profile, the orientation given.
  std::string photograph(const std::string& name, int orientation) {
    const std::string path = picture(test::testPicture(64, 48, 3), name);
    tool("exiftool -q -overwrite_original -Artist='Ann Example' -DateTimeOriginal='2026:05:01 10:11:12' "
         "-GPSLatitude=51.5 -GPSLatitudeRef=N -GPSLongitude=0.12 -GPSLongitudeRef=W -XMP-dc:Creator='Ann Example' "
         "-IPTC:Keywords=pond '-ICC_Profile<=" + profile() + "' '-ThumbnailImage<=" + path + "' -Orientation#=" +
         std::to_string(orientation) + " " + cli::quoted(path));
    return path;
  }
  // A wide-gamut profile of its own (Adobe RGB's primaries), made by LittleCMS.
  std::string profile() {
    const std::string path = dir.file("wide.icc");
    if (!fs::exists(path)) {
      const cmsCIExyY white{0.3127, 0.3290, 1.0};
      const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
      cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
      cmsToneCurve* curves[3] = {gamma, gamma, gamma};
      cmsHPROFILE wide = cmsCreateRGBProfile(&white, &primaries, curves);
      EXPECT_TRUE(cmsSaveProfileToFile(wide, path.c_str()));
      cmsCloseProfile(wide);
      cmsFreeToneCurve(gamma);
    }
    return path;
  }
};

// Each EXIF orientation, on a 3 x 2 picture of pixels a..f (stored rows "abc" and "def"): the
// picture as it is meant to be seen.
TEST(Orientation, EachOfTheEightGivesTheUprightPicture) {
  const Image stored{3, 2, 1, {'a', 'b', 'c', 'd', 'e', 'f'}};
  struct Case {
    int orientation, width;
    std::string shown;  // rows top to bottom
  };
  const Case cases[] = {
      {1, 3, "abcdef"}, {2, 3, "cbafed"}, {3, 3, "fedcba"}, {4, 3, "defabc"},
      {5, 2, "adbecf"}, {6, 2, "daebfc"}, {7, 2, "fcebda"}, {8, 2, "cfbead"},
      {0, 3, "abcdef"}, {9, 3, "abcdef"},  // not an orientation: as stored
  };
  for (const Case& c : cases) {
    const Image shown = upright(stored, c.orientation);
    EXPECT_EQ(shown.width, c.width) << c.orientation;
    EXPECT_EQ(std::string(shown.pixels.begin(), shown.pixels.end()), c.shown) << c.orientation;
  }
}

// jpegtran turns the upright photograph losslessly into the stored pixels of each orientation;
// the command reads each back upright (within the rounding of the decoder's inverse DCT and
// upsampling, whose passes run the other way on a turned picture).
TEST_F(Photographs, EachOrientationReadsAsTheUprightPictureAndOutIsMarkedUpright) {
  const std::string uprightJpeg = picture(test::testPicture(64, 48, 3), "upright.jpg");
  const Image expected = readPicture(uprightJpeg);
  const char* inverse[] = {"", "-flip horizontal", "-rotate 180", "-flip vertical", "-transpose",
                           "-rotate 270", "-transverse", "-rotate 90"};
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    const std::string stored = dir.file("stored" + std::to_string(n) + ".jpg");
    tool(std::string("jpegtran -perfect -copy none ") + inverse[n - 1] + " -outfile " + cli::quoted(stored) + " " + cli::quoted(uprightJpeg));
    tool("exiftool -q -overwrite_original -Artist=A -Orientation#=" + std::to_string(n) + " " + cli::quoted(stored));
    const Image read = readPicture(stored);
    ASSERT_EQ(read.width, expected.width);
    ASSERT_EQ(read.height, expected.height);
    int worst = 0;
    for (std::size_t i = 0; i < read.pixels.size(); ++i) worst = std::max(worst, std::abs(read.pixels[i] - expected.pixels[i]));
    EXPECT_LE(worst, 3);

    const Image asStored = readPicture(stored, ReadOptions{false});
    EXPECT_EQ(asStored.width, n >= 5 ? 48 : 64);

    for (const char* out : {"out.png", "out.jpg"}) {
      ASSERT_EQ(run({"apply", "--preset", "Pond", stored, dir.file(out)}).code, 0);
      EXPECT_EQ(tag("Orientation#", dir.file(out)), "1") << out;
      EXPECT_EQ(tag("ImageSize", dir.file(out)), "64x48") << out;
      EXPECT_EQ(tag("Artist", dir.file(out)), "A") << out;
      ASSERT_EQ(run({"apply", "--preset", "Pond", "--no-auto-orient", stored, dir.file(out)}).code, 0);
      EXPECT_EQ(tag("Orientation#", dir.file(out)), std::to_string(n)) << out;
    }
  }
}

TEST_F(Photographs, AMaskFollowsItsOwnOrientation) {
  const std::string in = picture(test::testPicture(64, 48, 3), "in.png"), mask = dir.file("mask.png");
  test::writeGreyPng(mask, 48, 64, std::vector<std::uint8_t>(48 * 64, 200));  // stored turned
  tool("exiftool -q -overwrite_original -Orientation#=6 " + cli::quoted(mask));
  struct Case {
    std::vector<std::string> options;
    int code;
  };
  const Case cases[] = {{{}, 0}, {{"--no-auto-orient"}, 7}};
  for (const Case& c : cases) {
    std::vector<std::string> words = {"apply", "--preset", "Pond", "--mask", mask, in, dir.file("out.png")};
    words.insert(words.begin() + 1, c.options.begin(), c.options.end());
    const Outcome r = run(words);
    EXPECT_EQ(r.code, c.code) << r.err;
  }
}

TEST_F(Photographs, MetadataAndProfileSurviveApplyABatchAndAPipeUnlessStripped) {
  const std::string in = photograph("in.jpg", 6);
  const std::string icc = slurp(profile());
  fs::create_directory(dir.file("batch"));
  struct Way {
    std::string name;
    std::vector<std::string> words;  // before the strip option
    std::string input, out;
  };
  const Way ways[] = {
      {"file to JPEG", {"apply", "--preset", "Pond", in, dir.file("out.jpg")}, "/dev/null", dir.file("out.jpg")},
      {"file to PNG", {"apply", "--preset", "Pond", in, dir.file("out.png")}, "/dev/null", dir.file("out.png")},
      {"file to TIFF", {"apply", "--preset", "Pond", in, dir.file("out.tif")}, "/dev/null", dir.file("out.tif")},
      {"file to WebP", {"apply", "--preset", "Pond", in, dir.file("out.webp")}, "/dev/null", dir.file("out.webp")},
      {"file to HEIC", {"apply", "--preset", "Pond", in, dir.file("out.heic")}, "/dev/null", dir.file("out.heic")},
      {"file to AVIF", {"apply", "--preset", "Pond", in, dir.file("out.avif")}, "/dev/null", dir.file("out.avif")},
      {"batch", {"apply", "--preset", "Pond", "--out-dir", dir.file("batch"), in}, "/dev/null", dir.file("batch/in.jpg")},
      {"pipe", {"apply", "--preset", "Pond", "--format", "jpg", "-", "-"}, in, ""},
  };
  struct Strip {
    const char* option;
    bool metadata, profile;
  };
  const Strip strips[] = {{nullptr, true, true}, {"--strip", false, true}, {"--strip-all", false, false}};
  for (const Way& w : ways) {
    for (const Strip& s : strips) {
      SCOPED_TRACE(w.name + " " + (s.option ? s.option : ""));
      std::vector<std::string> words = w.words;
      if (s.option) words.insert(words.begin() + 1, s.option);
      const Outcome r = run(words, "", "", w.input);
      ASSERT_EQ(r.code, 0) << r.err;
      std::string out = w.out;
      if (out.empty()) {
        out = dir.file("piped.jpg");
        std::ofstream(out, std::ios::binary) << r.out;
      }
      const std::string kept = s.metadata ? "Ann Example" : "";
      EXPECT_EQ(tag("Artist", out), kept);
      EXPECT_EQ(tag("XMP-dc:Creator", out), kept);
      EXPECT_EQ(tag("DateTimeOriginal", out), s.metadata ? "2026:05:01 10:11:12" : "");
      EXPECT_EQ(tag("GPSLatitude#", out), s.metadata ? "51.5" : "");
      if (out.ends_with(".jpg") || out.ends_with(".tif")) {  // the formats with a place for IPTC
        EXPECT_EQ(tag("IPTC:Keywords", out), s.metadata ? "pond" : "");
      }
      EXPECT_EQ(tag("ThumbnailLength", out), "");  // the old picture's, dropped
      EXPECT_EQ(tag("ImageSize", out), "48x64");   // upright
      EXPECT_TRUE(tool("exiftool -b -ICC_Profile " + cli::quoted(out)) == (s.profile ? icc : ""));
      fs::remove(out);
    }
  }
}

TEST_F(Photographs, AnAnimationCarriesInsProfileWhereItsFormatHoldsOne) {
  const std::string in = photograph("in.jpg", 1), icc = slurp(profile());
  struct Case {
    std::string out, option, checked;  // checked: the file whose profile is read
    bool kept;
  };
  const Case cases[] = {
      {"a.webp", "", "a.webp", true},       {"a.png", "", "a.png", true},
      {"frames/", "", "frames/frame-0002.png", true}, {"b.webp", "--strip-all", "b.webp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    std::vector<std::string> words = {"animate", "--preset", "Pond", "--frames", "2", in, dir.file(c.out)};
    if (!c.option.empty()) words.insert(words.begin() + 1, c.option);
    const Outcome r = run(words);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(tool("exiftool -b -ICC_Profile " + cli::quoted(dir.file(c.checked))) == (c.kept ? icc : ""));
  }
  EXPECT_EQ(tool("webpinfo -quiet " + cli::quoted(dir.file("a.webp"))), "");  // a well-formed file
}

TEST_F(Photographs, DensityGoesFromJfifToPhysAndBack) {
  const std::string jpeg = picture(test::testPicture(32, 24, 3), "dpi.jpg");
  tool("exiftool -q -overwrite_original -JFIF:XResolution=300 -JFIF:YResolution=300 -JFIF:ResolutionUnit=inches " +
       cli::quoted(jpeg));
  struct Case {
    std::string in, out, option, tags, shows;
  };
  const Case cases[] = {
      {jpeg, "a.png", "", "-PixelsPerUnitX -PixelUnits", "11811\nmeters\n"},
      {jpeg, "a.jpg", "", "-JFIF:XResolution -JFIF:ResolutionUnit", "300\ninches\n"},
      {dir.file("a.png"), "b.jpg", "", "-JFIF:XResolution -JFIF:ResolutionUnit", "300\ninches\n"},
      {jpeg, "c.png", "--strip", "-PixelsPerUnitX", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    std::vector<std::string> words = {"apply", "--preset", "Pond", c.in, dir.file(c.out)};
    if (!c.option.empty()) words.insert(words.begin() + 1, c.option);
    ASSERT_EQ(run(words).code, 0);
    EXPECT_EQ(tool("exiftool -s3 " + c.tags + " " + cli::quoted(dir.file(c.out))), c.shows);
  }
}

// A CMYK JPEG as print work stores it (Adobe's inverted samples), with `profile` or none.
void writeCmykJpeg(const std::string& path, int width, int height, const std::vector<std::uint8_t>& inverted,
                   const std::vector<std::uint8_t>& profile) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  if (!profile.empty()) jpeg_write_icc_profile(&info, profile.data(), static_cast<unsigned>(profile.size()));
  for (int y = 0; y < height; ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(inverted.data() + static_cast<std::size_t>(y * width * 4));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(f);
}

// A CMYK output profile whose every colour is the grey of L* 50: a picture read through it is
// plainly read through it.
std::vector<std::uint8_t> greyCmykProfile() {
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  cmsSetProfileVersion(profile, 2.1);
  cmsSetDeviceClass(profile, cmsSigOutputClass);
  cmsSetColorSpace(profile, cmsSigCmykData);
  cmsSetPCS(profile, cmsSigLabData);
  cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  for (const cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigBToA0Tag}) {
    const bool toLab = tag == cmsSigAToB0Tag;
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, toLab ? 4 : 3, toLab ? 3 : 4);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 2, toLab ? 4 : 3, toLab ? 3 : 4, nullptr);
    cmsStageSampleCLut16bit(
        table, [](const cmsUInt16Number*, cmsUInt16Number out[], void* toLab) -> cmsInt32Number {
          if (toLab) out[0] = 0x8000, out[1] = out[2] = 0x8080;  // L* 50, a* = b* = 0
          else out[0] = out[1] = out[2] = out[3] = 0;
          return TRUE;
        }, toLab ? profile : nullptr, 0);
    cmsPipelineInsertStage(pipeline, cmsAT_BEGIN, table);
    cmsWriteTag(profile, tag, pipeline);
    cmsPipelineFree(pipeline);
  }
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

TEST_F(Photographs, ACmykJpegIsReadThroughItsProfileAsSrgb) {
  // Flat 8 x 8 blocks of four inks (inverted: 255 is no ink), exact through the DCT at quality 100.
  const int w = 16, h = 16;
  std::vector<std::uint8_t> inverted;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int block = (y / 8) * 2 + x / 8;
      const std::uint8_t inks[4][4] = {{255, 255, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 0}, {255, 127, 255, 255}};
      inverted.insert(inverted.end(), inks[block], inks[block] + 4);
    }
  const std::string plain = dir.file("plain.jpg"), profiled = dir.file("profiled.jpg");
  writeCmykJpeg(plain, w, h, inverted, {});
  writeCmykJpeg(profiled, w, h, inverted, greyCmykProfile());

  // Without a profile, by the complement: white, cyan, black, magenta at half; OUT gets no profile.
  const Image read = readPicture(plain);
  ASSERT_EQ(read.channels, 3);
  const std::uint8_t expected[4][3] = {{255, 255, 255}, {0, 255, 255}, {0, 0, 0}, {255, 127, 255}};
  for (int block = 0; block < 4; ++block) {
    const std::uint8_t* p = read.row((block / 2) * 8 + 3) + ((block % 2) * 8 + 3) * 3;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], expected[block][c], 1) << block;
  }
  ASSERT_EQ(run({"apply", "--preset", "Pond", plain, dir.file("plain.png")}).code, 0);
  EXPECT_EQ(tag("ProfileDescription", dir.file("plain.png")), "");

  // Through the profile full cyan and full black are its grey (paper white stays white, as
  // LittleCMS keeps it); OUT is sRGB and says so.
  const Image grey = readPicture(profiled);
  const int through[3] = {255, 119, 119};
  for (int block = 0; block < 3; ++block) {
    const std::uint8_t* p = grey.row((block / 2) * 8 + 3) + ((block % 2) * 8 + 3) * 3;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], through[block], 2) << block;
  }
  ASSERT_EQ(run({"apply", "--preset", "Pond", profiled, dir.file("profiled.png")}).code, 0);
  EXPECT_EQ(tag("ColorSpaceData", dir.file("profiled.png")), "RGB");
  EXPECT_NE(tag("ProfileDescription", dir.file("profiled.png")).find("sRGB"), std::string::npos);
}

}  // namespace
}  // namespace ondamere::cli
