// SPDX-License-Identifier: MIT
#pragma once
// A parameter's value in the dialog's numbers, as `--set` takes it and `presets show` prints it:
// a centred slider counts from its middle ("-20"), a pad is "x,y" and the two knobs "a,b" as they
// read left to right (each part as its slider shows it), the colour its mode and RRGGBB
// ("Picker,3CBD9E"); the rest as stored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ondamere::hosting {

// How many comma-separated parts the parameter's value has: 1, or 2 for a pad, the two knobs and
// the colour.
int shownParts(int index);

// The stored value as the dialog shows it.
std::string shownValue(int index, std::int32_t stored);

// The form and range the dialog shows: "-50 to 50", "x,y: -25 to 25 each", "MODE,RRGGBB".
std::string shownForm(int index);

// The stored value of `parts` (shownParts of them). Throws HostingError (Setting) naming
// `option` and the parameter, with the dialog's form, for anything the dialog cannot show.
std::int32_t storedValue(int index, const std::vector<std::string_view>& parts, std::string_view option);

}  // namespace ondamere::hosting
