#pragma once
// A colour chooser for the hosts we write: it takes a starting colour and gives three 8-bit
// components or a cancel. The headless front end answers it from its script; without a handler
// the backend's own chooser answers: the system's colour dialog on Windows, a cancel elsewhere.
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

// Replaces how the chooser is shown (front ends, tests); an empty function restores the default.
using ColourChooserHandler = std::function<std::optional<ColourComponents>(const ColourChooserRequest&)>;
void setColourChooserHandler(ColourChooserHandler handler);

}  // namespace ondamere::platform
