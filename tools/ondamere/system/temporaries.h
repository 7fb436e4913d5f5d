// SPDX-License-Identifier: MIT
#pragma once
// Temporaries beside a destination are named ".NAME.ondamere-" and a unique suffix, so that they
// say whose they are. Every exit that runs code removes them; after a kill, the next run that
// writes the same destination removes those untouched for an hour.
#include <filesystem>
#include <string>

namespace ondamere::cli {

std::string temporaryPrefix(const std::filesystem::path& destination);
void removeStaleTemporaries(const std::filesystem::path& destination);

}  // namespace ondamere::cli
