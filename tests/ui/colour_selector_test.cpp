// SPDX-License-Identifier: MIT
// The colour selector: its value, its popup's rows, the host's picker, and the swatch drawing.
#include <gtest/gtest.h>

#include <cstring>

#include "host/color_services.h"
#include "selector_fixture.h"
#include "ui/controls/colour_selector.h"
#include "ui/skin_drawing.h"

namespace ondamere::test {
namespace {
namespace msg = platform::msg;
using platform::rgb;

constexpr std::int32_t kPaperBits = 227 | (217 << 8) | (203 << 16);

// The host's picker: remembers the request and answers with `answer` (0: chosen) and `chosen`.
struct PickerDouble {
  static inline host::ColorServicesInfo seen{};
  static inline int calls = 0;
  static inline host::OSErr answer = 0;
  static inline std::int16_t chosen[3] = {10, 20, 30};
  static host::OSErr ONDAMERE_HOST_CALL pick(host::ColorServicesInfo* info) {
    ++calls;
    seen = *info;
    if (answer == 0)
      for (int i = 0; i < 3; ++i) info->colorComponents[i] = chosen[i];
    return answer;
  }
};

class ColourSelectors : public SelectorWindow {
 protected:
  ColourSelector* make(const std::string& script = "", std::int32_t channels = 4) {
    start(script);
    run.channelCount = channels;
    const std::uint8_t fore[4] = {1, 2, 3, 0}, back[4] = {250, 251, 252, 0};
    std::memcpy(record.foreColor, fore, 4);
    std::memcpy(record.backColor, back, 4);
    PickerDouble::calls = 0;
    PickerDouble::answer = 0;
    PickerDouble::seen = {};
    record.colorServices = PickerDouble::pick;
    return new ColourSelector(surface, {569, 12, 579, 22}, 2016, "Background Color selector");
  }
};

TEST_F(ColourSelectors, StartsAsThePaperColourPicked) {
  ColourSelector* c = make();
  EXPECT_EQ(c->getValue(), (2 << 24) | kPaperBits);
  EXPECT_EQ(c->colour().opacity, 255);
}

TEST_F(ColourSelectors, SetValueByMode) {
  struct Case {
    std::int32_t channels;
    std::uint32_t value;
    std::uint32_t expected;
    std::uint8_t opacity;
  };
  const Case cases[] = {
      {4, 0x00AABBCC, 0x00030201, 255},             // foreground: the host's colour, not the bits
      {4, 0x01AABBCC, 0x01FCFBFA, 255},             // background
      {4, 0x02AABBCC, 0x02AABBCC, 255},             // picked: the bits
      {4, 0x03FFFFFF, 0x03000000 | kPaperBits, 0},  // transparent: the colour effective before
      {3, 0x03FFFFFF, 0x02FFFFFF, 255},             // no transparency on three channels: picked
      {4, 0xFCAABBCC, 0x00030201, 255},             // only bits 24 and 25 are the mode
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.value));
    ColourSelector* c = make("", k.channels);
    c->setValue(std::int32_t(k.value));
    EXPECT_EQ(std::uint32_t(c->getValue()), k.expected);
    EXPECT_EQ(c->colour().opacity, k.opacity);
    TearDown();
    window = nullptr;
  }
}

TEST_F(ColourSelectors, ApplyModeIgnoresUnknownChoices) {
  ColourSelector* c = make();
  EXPECT_FALSE(c->applyMode(4));
  EXPECT_FALSE(c->applyMode(-1));
  EXPECT_EQ(c->getValue(), (2 << 24) | kPaperBits);
}

// The popup of the swatch at (569, 12) hangs below it: client x 464 to 567, y 22 to 125 of the
// dialog. Rows answer to panel y 0 to 27, 28 to 49, 50 to 71 and 72 to 93.
TEST_F(ColourSelectors, PopupChoices) {
  struct Case {
    const char* script;
    std::int32_t channels;
    std::uint32_t expected;
    bool pickerCalled;
  };
  const std::uint32_t unchanged = (2u << 24) | kPaperBits;
  const Case cases[] = {
      {"click left 464 22\n", 4, 0x00030201, false},   // panel (0, 0): row 0
      {"click left 567 49\n", 4, 0x00030201, false},   // panel y 27: still row 0
      {"click left 500 50\n", 4, 0x01FCFBFA, false},   // panel y 28: row 1
      {"click left 500 72\n", 4, 0x021E140A, true},    // row 2: the host's picker gives (10, 20, 30)
      {"click left 500 94\n", 4, 0x03000000 | kPaperBits, false},  // row 3
      {"click left 500 115\n", 4, 0x03000000 | kPaperBits, false}, // panel y 93
      {"click left 500 94\n", 3, unchanged, false},    // "NA" on three channels
      {"click left 500 116\n", 4, unchanged, false},   // panel y 94: below the rows
      {"click left 500 125\n", 4, unchanged, false},
      {"press right 500 50\n", 4, unchanged, false},
      {"key escape\n", 4, unchanged, false},
      {"click left 462 60\n", 4, unchanged, false},    // beside the panel and its border
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.script);
    ColourSelector* c = make(k.script, k.channels);
    EXPECT_TRUE(route(msg::leftButtonDown, 574, 17));
    EXPECT_EQ(std::uint32_t(c->getValue()), k.expected);
    EXPECT_EQ(commands(), std::vector<std::int32_t>{2016});  // posted whatever was chosen
    EXPECT_EQ(PickerDouble::calls, k.pickerCalled ? 1 : 0);
    EXPECT_EQ(openPopup(), nullptr);
    TearDown();
    window = nullptr;
  }
}

TEST_F(ColourSelectors, TheHostsPickerGetsTheInterfacesRequest) {
  ColourSelector* c = make("click left 500 72\n");
  c->setValue(0x02332211);
  EXPECT_TRUE(route(msg::leftButtonDown, 569, 12));
  const host::ColorServicesInfo& seen = PickerDouble::seen;
  EXPECT_EQ(seen.infoSize, sizeof(void*) == 8 ? 56 : 36);
  EXPECT_EQ(seen.selector, 0);
  EXPECT_EQ(seen.sourceSpace, 0);
  EXPECT_EQ(seen.resultSpace, 0);
  EXPECT_EQ(seen.colorComponents[0], 0x11);
  EXPECT_EQ(seen.colorComponents[1], 0x22);
  EXPECT_EQ(seen.colorComponents[2], 0x33);
  EXPECT_EQ(seen.colorComponents[3], 0);
  EXPECT_EQ(seen.reservedSourceSpaceInfo, nullptr);
  EXPECT_EQ(seen.reservedResultSpaceInfo, nullptr);
  EXPECT_EQ(seen.reserved, nullptr);
  EXPECT_EQ(seen.selectorParameter.pickerPrompt, nullptr);
  EXPECT_EQ(c->getValue(), 0x021E140A);
}

TEST_F(ColourSelectors, ACancelledOrMissingPickerKeepsTheColour) {
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "no colour services" : "cancelled");
    ColourSelector* c = make("click left 500 94\nclick left 500 72\n");
    EXPECT_TRUE(route(msg::leftButtonDown, 574, 17));  // transparent first
    EXPECT_EQ(commands(), std::vector<std::int32_t>{2016});
    PickerDouble::answer = -128;
    if (missing) record.colorServices = nullptr;
    EXPECT_TRUE(route(msg::leftButtonDown, 574, 17));
    EXPECT_EQ(c->getValue(), (3 << 24) | kPaperBits);  // mode and colour kept
    EXPECT_EQ(c->colour().opacity, 0);
    EXPECT_EQ(commands(), std::vector<std::int32_t>{2016});
    EXPECT_EQ(PickerDouble::calls, missing ? 0 : 1);
    TearDown();
    window = nullptr;
  }
}

TEST_F(ColourSelectors, HoverIsConsumedOnlyOverTheSwatch) {
  ColourSelector* c = make();
  EXPECT_TRUE(route(msg::mouseMove, 579, 22));  // inclusive
  EXPECT_EQ(c->statusShown, 1);
  EXPECT_FALSE(route(msg::mouseMove, 580, 22));
  EXPECT_EQ(c->statusShown, 0);
  EXPECT_FALSE(route(msg::leftButtonUp, 574, 17));
  EXPECT_FALSE(route(msg::rightButtonDown, 574, 17));
}

TEST_F(ColourSelectors, SwatchesAreSolidCheckeredOrNotAvailable) {
  ColourSelector* c = make();
  c->drawSwatch(canvas, {70, 0, 86, 16}, {9, 8, 7, 255}, 5, 8, nullptr);
  EXPECT_EQ(at(75, 8), rgb(9, 8, 7));
  EXPECT_EQ(at(90, 23), rgb(9, 8, 7));
  EXPECT_EQ(at(73, 8), rgb(0, 0, 0));        // the outline's black column
  EXPECT_EQ(at(74, 8), skinColor::bevelLight);  // and its cream one
  c->drawSwatch(canvas, {70, 0, 86, 16}, {9, 8, 7, 0}, 5, 8, nullptr);
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j)
      EXPECT_EQ(at(75 + j, 8 + i), ((i ^ j) & 4) ? rgb(255, 255, 255) : rgb(192, 192, 192)) << i << "," << j;
  run.channelCount = 3;
  c->drawSwatch(canvas, {70, 0, 86, 16}, {0, 0, 0, 0}, 5, 40, nullptr);  // "NA", no checkerboard
  int black = 0, grey = 0;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) {
      black += at(75 + j, 40 + i) == rgb(0, 0, 0);
      grey += at(75 + j, 40 + i) == rgb(192, 192, 192);
    }
  EXPECT_GT(black, 5);
  EXPECT_EQ(grey, 0);
}

}  // namespace
}  // namespace ondamere::test
