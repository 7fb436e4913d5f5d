// SPDX-License-Identifier: MIT
// Parameter changes by name, as the hosts take them, in the dialog's numbers.
#include <gtest/gtest.h>

#include "hosting/dialog_values.h"
#include "hosting/hosting_error.h"
#include "hosting/setting_choice.h"
#include "presets/parameter_set.h"
#include "presets/preset_record.h"
#include "presets/registry_access.h"

namespace ondamere::hosting {
namespace {

using Changes = std::vector<std::pair<int, std::int32_t>>;

// What the dialog shows, what is stored.
TEST(SettingChoice, AssignmentsAreTheDialogsNumbers) {
  struct Case {
    const char* text;
    Changes stored;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"wave1Decay=-20", {{wave1Decay, 30}}},                     // centred: 0 is the middle
           {"wave1Decay=0,wave2Decay=50", {{wave1Decay, 50}, {wave2Decay, 100}}},
           {"wave1Intensity=0", {{wave1Intensity, 0}}},                // not centred: as stored
           {"wave1PlacementV=-99,wave1PlacementH=99", {{wave1PlacementV, 0}, {wave1PlacementH, 198}}},
           {"refraction=-50", {{refraction, 0}}},
           {"lighting=-25,25", {{lighting, 50 << 7 | 0}}},              // x,y from the pad's centre
           {"lighting=0,0,refraction=1", {{lighting, 25 << 7 | 25}, {refraction, 51}}},
           {"brightness=5,90", {{brightness, 5 << 9 | 90}}},            // left knob, right knob
           {"backgroundColor=Picker,3CBD9E", {{backgroundColor, 0x29EBD3C}}},
           {"backgroundcolor=transparent,000000", {{backgroundColor, 0x3000000}}},  // any case
           {"WAVE1SHAPE=3, showEdges = 2", {{wave1Shape, 3}, {showEdges, 2}}},
           {"wave1Spirality=9,wave1Visibility=0", {{wave1Spirality, 9}, {wave1Visibility, 0}}},
       })
    EXPECT_EQ(parseAssignments(c.text), c.stored) << c.text;
}

// Refused, with the message naming the value and the dialog's form.
TEST(SettingChoice, WhatTheDialogCannotShowIsRefusedInItsForm) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"wave1Decay=51", "--set wave1Decay: 51 is outside the dialog's range, -50 to 50"},
           {"wave1Decay=60", "--set wave1Decay: 60 is outside the dialog's range, -50 to 50"},
           {"wave1Intensity=-1", "--set wave1Intensity: -1 is outside the dialog's range, 0 to 100"},
           {"wave1PlacementV=100", "--set wave1PlacementV: 100 is outside the dialog's range, -99 to 99"},
           {"showEdges=4", "--set showEdges: 4 is outside the dialog's range, 0 to 3"},
           {"wave1Spirality=10", "--set wave1Spirality: 10 is outside the dialog's range, 0 to 9"},
           {"lighting=26,0", "--set lighting: 26,0 is outside the dialog's range, x,y: -25 to 25 each"},
           {"lighting=5", "--set lighting: '5' is not x,y: -25 to 25 each"},
           {"lighting=5,a", "--set lighting: '5,a' is not x,y: -25 to 25 each"},
           {"brightness=0,101", "--set brightness: 0,101 is outside the dialog's range, a,b: 0 to 100 each"},
           {"backgroundColor=0x3CBD9E3", "--set backgroundColor: '0x3CBD9E3' is not MODE,RRGGBB (MODE one of "
                                          "Foreground, Background, Picker, Transparent; RRGGBB six hex digits)"},
           {"backgroundColor=Red,FF0000", "is not MODE,RRGGBB"},
           {"backgroundColor=Picker,FF00", "is not MODE,RRGGBB"},
           {"wave1Decay=0x10", "--set wave1Decay: '0x10' is not a whole number"},
           {"wave1Decay=+5", "is not a whole number"},
           {"wave1Decay=", "is not a whole number"},
           {"wave1Decay=99999999999999999999", "99999999999999999999 is outside the dialog's range, -50 to 50"},
           {"refraction=1,2", "--set takes NAME=VALUE, not '2'"},
           {"wave1Frequency", "--set takes NAME=VALUE, not 'wave1Frequency'"},
           {"nosuch=1", "--set: no parameter is named 'nosuch'"},
       }) {
    try {
      parseAssignments(c.text);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const HostingError& e) {
      EXPECT_EQ(e.failure(), HostingFailure::Setting) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << ": " << e.what();
    }
  }
}

// What `presets show` prints for each value, and --set takes it back to the same stored value.
TEST(SettingChoice, ShownValuesAndBack) {
  struct Case {
    int index;
    std::int32_t stored;
    const char* shown;
  };
  for (const Case& c : std::initializer_list<Case>{
           {wave1Decay, 50, "0"},
           {wave1Decay, 30, "-20"},
           {wave1Intensity, 30, "30"},
           {wave1PlacementV, 0, "-99"},
           {lighting, 25 << 7 | 10, "-15,0"},
           {brightness, 5 << 9 | 90, "5,90"},
           {backgroundColor, 0x3CBD9E3, "Transparent,E3D9CB"},
           {backgroundColor, 0x0000000, "Foreground,000000"},
           {wave1Spirality, 6, "6"},
       }) {
    EXPECT_EQ(shownValue(c.index, c.stored), c.shown) << kParams[std::size_t(c.index)].name;
    const std::string text = std::string(kParams[std::size_t(c.index)].name) + "=" + c.shown;
    EXPECT_EQ(parseAssignments(text), (Changes{{c.index, c.stored}})) << text;
  }
}

}  // namespace
}  // namespace ondamere::hosting
