// SPDX-License-Identifier: MIT
#pragma once
// The help about the environment variables a command (and the module it loads) reads.
#include <string_view>

namespace ondamere::cli {

// Prints the "Environment:" section of `ondamere SUBCOMMAND --help` on standard output; an empty
// subcommand lists what every command reads, for `ondamere --help`.
void printEnvironmentHelp(std::string_view subcommand);

}  // namespace ondamere::cli
