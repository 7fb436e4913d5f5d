// SPDX-License-Identifier: MIT
#pragma once
// The random setting generators of the main dialog. Each draw is written straight into a field of
// the control that edits the parameter (a knob position, a selector's value), without limiting;
// the dialog then repaints and renders, which packs the controls into the setting.
//
//   196 every group: Wave-I, Wave-II, view angle and refraction, then the light group
//   197 the two wave groups        198 the light group
//   301 / 303 a new shape and spirality of Wave-I / Wave-II (also when the wave is hidden)
// The buttons (196, 197) leave a wave whose visibility selector is at 0 as it is.
#include <cstdint>
#include <functional>

#include "presets/parameter_set.h"
#include "presets/random_source.h"

namespace ondamere {

// The control fields that the generators write: a horizontal slider's knob `x`, a vertical
// slider's `y`, a pad's `x` and `y`, the brightness slider's second knob `x2`, a selector's `value`.
enum class ControlField { x, y, x2, value };

// The dialog's controls as the generators see them (the main dialog provides it).
class ControlFields {
 public:
  virtual ~ControlFields() = default;
  virtual std::int32_t field(ParamIndex parameter, ControlField which) = 0;
  virtual void setField(ParamIndex parameter, ControlField which, std::int32_t value) = 0;
};

// Where raw values 0 to kRandomMax come from; the module's source unless a test gives its own.
using RandomDraw = std::function<std::int32_t()>;

// a + truncate((b - a) * r + 0.4999) with r = raw / 32767 (at most 1), in extended precision: every
// value from a to b can occur, the two ends half as often as the others.
std::int32_t scaleDraw(std::int32_t raw, std::int32_t a, std::int32_t b);
std::int32_t randInt(const RandomDraw& draw, std::int32_t a, std::int32_t b);
// randInt(a, b) when that is at most `cap`, else `replacement` (a replacement that is itself a
// draw is drawn by the caller first).
std::int32_t randCapped(const RandomDraw& draw, std::int32_t a, std::int32_t b, std::int32_t cap,
                        std::int32_t replacement);

namespace randomCommand {
inline constexpr std::int32_t allSettings = 196;
inline constexpr std::int32_t waveVariations = 197;
inline constexpr std::int32_t lightVariations = 198;
inline constexpr std::int32_t wave1Shape = 301;
inline constexpr std::int32_t wave2Shape = 303;
}  // namespace randomCommand

// Runs the generator of `command`; false (and nothing drawn) for any other command.
bool drawRandomCommand(std::int32_t command, ControlFields& fields, const RandomDraw& draw = drawRandom);

}  // namespace ondamere
