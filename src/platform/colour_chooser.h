// SPDX-License-Identifier: MIT
#pragma once
// A colour chooser: it takes a starting colour and gives three 8-bit components or a cancel. A
// handler answers when one is set (a host's own dialog; the headless front end answers from its
// script, else shows the backend's chooser); otherwise the backend's own chooser: the system's
// colour dialog on Windows, a popup of the portable window system inside the owner's window.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace ondamere::platform {

struct Window;

using ColourComponents = std::array<std::uint8_t, 3>;  // red, green, blue

struct ColourChooserRequest {
  ColourComponents initial{};
  Window* owner = nullptr;  // the window the chooser is modal to; null for none
};

// The chosen colour, or nothing when the user cancelled.
std::optional<ColourComponents> chooseColour(const ColourChooserRequest& request);

// Whether chooseColour can show a chooser without a dialog of this process to put it in: a handler
// is set, or the system's dialog stands alone (Windows). A host offers its colour services then;
// otherwise the plug-in shows the chooser of its own copy of the platform, inside its dialog.
bool colourChooserStandsAlone();

// Replaces how the chooser is shown (front ends, tests); an empty function restores the default.
using ColourChooserHandler = std::function<std::optional<ColourComponents>(const ColourChooserRequest&)>;
void setColourChooserHandler(ColourChooserHandler handler);

}  // namespace ondamere::platform
