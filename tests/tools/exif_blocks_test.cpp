// SPDX-License-Identifier: MIT
// EXIF and XMP edited in place: the orientation read and made 1, the thumbnail let go, and blocks
// too short or out of their bounds left as they are.
#include "pictures/exif_blocks.h"

#include <gtest/gtest.h>

#include <array>

namespace ondamere::cli {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A TIFF structure whose IFD0 holds `entries` (tag, type, count, value) and links IFD1 at 0x40.
Bytes tiff(bool little, std::vector<std::array<std::uint32_t, 4>> entries) {
  Bytes b;
  auto put = [&](std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) b.push_back(static_cast<std::uint8_t>(v >> 8 * (little ? i : size - 1 - i)));
  };
  b.push_back(little ? 'I' : 'M');
  b.push_back(little ? 'I' : 'M');
  put(42, 2);
  put(8, 4);
  put(static_cast<std::uint32_t>(entries.size()), 2);
  for (const auto& [tag, type, count, value] : entries) {
    put(tag, 2);
    put(type, 2);
    put(count, 4);
    put(value, 2);  // a SHORT, left-justified in its four bytes
    put(0, 2);
  }
  put(0x40, 4);
  return b;
}

TEST(ExifBlocks, OrientationIsReadAndMarkedUpright) {
  struct Case {
    const char* name;
    Bytes exif;
    int orientation;   // as read
    int afterUpright;  // as read once marked upright
  };
  const Case cases[] = {
      {"little-endian 6", tiff(true, {{271, 2, 4, 0}, {274, 3, 1, 6}}), 6, 1},
      {"big-endian 8", tiff(false, {{274, 3, 1, 8}}), 8, 1},
      {"no orientation", tiff(true, {{271, 2, 4, 0}}), 1, 1},
      {"not an orientation (9)", tiff(true, {{274, 3, 1, 9}}), 1, 1},
      {"orientation of another type", tiff(true, {{274, 4, 1, 6}}), 1, 1},
      {"empty", {}, 1, 1},
      {"not TIFF", Bytes(20, 'x'), 1, 1},
      {"IFD0 past the end", Bytes{'I', 'I', 42, 0, 0xFF, 0, 0, 0}, 1, 1},
  };
  for (const Case& c : cases) {
    Bytes exif = c.exif;
    EXPECT_EQ(readableExif(exif), exif.size() > 20) << c.name;
    EXPECT_EQ(exifOrientation(exif), c.orientation) << c.name;
    markUpright(exif);
    EXPECT_EQ(exifOrientation(exif), c.afterUpright) << c.name;
    EXPECT_EQ(exif.size(), c.exif.size()) << c.name;
  }
  // Entries said to run past the end are not read.
  Bytes cut = tiff(true, {{274, 3, 1, 6}});
  cut.resize(cut.size() - 8);
  EXPECT_EQ(exifOrientation(cut), 1);
}

TEST(ExifBlocks, XmpOrientationIsMarkedUpright) {
  const std::pair<std::string, std::string> cases[] = {
      {R"(<x tiff:Orientation="6"/>)", R"(<x tiff:Orientation="1"/>)"},
      {"<x tiff:Orientation='8'/>", "<x tiff:Orientation='1'/>"},
      {"<tiff:Orientation>3</tiff:Orientation>", "<tiff:Orientation>1</tiff:Orientation>"},
      {"<x dc:creator=\"Ann\"/>", "<x dc:creator=\"Ann\"/>"},
      {"tiff:Orientation=\"", "tiff:Orientation=\""},
  };
  for (auto [xmp, upright] : cases) {
    markUpright(xmp);
    EXPECT_EQ(xmp, upright);
  }
}

TEST(ExifBlocks, ThumbnailIsUnlinked) {
  for (const bool little : {true, false}) {
    Bytes exif = tiff(little, {{274, 3, 1, 6}});
    dropThumbnail(exif);
    EXPECT_EQ(Bytes(exif.end() - 4, exif.end()), Bytes(4, 0)) << little;
    EXPECT_EQ(exifOrientation(exif), 6) << little;
  }
  Bytes cut = tiff(true, {{274, 3, 1, 6}});
  cut.resize(cut.size() - 2);  // no room for the link
  const Bytes before = cut;
  dropThumbnail(cut);
  EXPECT_EQ(cut, before);
}

}  // namespace
}  // namespace ondamere::cli
