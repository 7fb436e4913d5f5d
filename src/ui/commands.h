// SPDX-License-Identifier: MIT
#pragma once
// The command numbers of the main dialog's controls: the wParam of kCommandMessage.
#include "platform/window.h"
#include "presets/random_settings.h"

namespace ondamere::command {

using platform::WParam;

inline constexpr WParam ok = 1, cancel = 2, undo = 191, redo = 192, help = 215, link = 1029, colour = 2016;
// The random generators' buttons (random_settings.h numbers them).
inline constexpr WParam randomAll = randomCommand::allSettings, randomWaves = randomCommand::waveVariations,
                        randomLight = randomCommand::lightVariations, randomShape1 = randomCommand::wave1Shape,
                        randomShape2 = randomCommand::wave2Shape;
// The waveshape selectors.
inline constexpr WParam shape1 = 300, shape2 = 302;
// A slider or toggle moved, or the preview asks again: both only render.
inline constexpr WParam render = 2000, renderToo = 2001;

}  // namespace ondamere::command
