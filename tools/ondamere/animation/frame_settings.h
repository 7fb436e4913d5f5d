// SPDX-License-Identifier: MIT
#pragma once
// The settings of an animation's frames: the first setting moved linearly toward the last, each
// parameter rounded to the nearest whole value. Composite parameters move field by field (the
// light pad's two coordinates, the brightness knobs, the colour's red, green and blue); choices
// that have no value between them (a shape, a toggle, the colour mode) switch half way.
#include <vector>

#include "hosting/setting_choice.h"
#include "presets/parameter_set.h"

namespace ondamere::cli {

// Frame `frame` of `frames` (from 0): frame 0 is `first`, frame frames - 1 is `last`.
ParameterSet frameParameters(const ParameterSet& first, const ParameterSet& last, int frame, int frames);

// `base` with all parameters set to `params`: the record of one frame.
hosting::RecordBytes frameRecord(const hosting::RecordBytes& base, const ParameterSet& params);

// The frames in the order they are shown: 0 to frames - 1, and with `loop` back down to 1, so
// that the animation repeats without a jump.
std::vector<int> frameOrder(int frames, bool loop);

}  // namespace ondamere::cli
