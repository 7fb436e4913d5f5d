// SPDX-License-Identifier: MIT
#pragma once
// The subcommands. Each takes the words after its name and returns the exit code, or throws
// CommandError.
#include <string>
#include <vector>

#include "commands/exit_status.h"

namespace ondamere::cli {

ExitCode applyCommand(std::vector<std::string> words);
ExitCode animateCommand(std::vector<std::string> words);
ExitCode editCommand(std::vector<std::string> words);
ExitCode presetsCommand(std::vector<std::string> words);

}  // namespace ondamere::cli
