#pragma once
// For tests: while set, dialogBox asks it about each template it would run and, where it answers
// true, fails (returns -1, showing nothing) as when a template is missing or its window cannot be
// made. Empty: dialogs run. Portable backend only.
#include <functional>
#include <string_view>

namespace ondamere::platform {

void setDialogBoxFailure(std::function<bool(std::string_view templateName)> fails);

}  // namespace ondamere::platform
