// SPDX-License-Identifier: MIT
#pragma once
// ondamere apply --out-dir: one setting over many pictures.
#include <string>
#include <vector>

#include "commands/exit_status.h"
#include "commands/filter_options.h"

namespace ondamere::cli {

// The output of `input` in `outDir`: its file name, with the extension of `format` when one is
// given.
std::string batchOutputName(const std::string& input, const std::string& outDir, std::optional<FileFormat> format);

// Filters every input into outDir. The pictures flow through a pipeline: while the filter runs on
// one (on every core), the next is read and the last one written. A failure is reported on a line
// of its own and the others go on; returns the exit code of the first failure, or Ok.
ExitCode applyBatch(const FilterOptions& options, const std::vector<std::string>& inputs, const std::string& outDir);

}  // namespace ondamere::cli
