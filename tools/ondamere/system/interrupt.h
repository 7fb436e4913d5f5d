#pragma once
// Ctrl-C while the command runs: the first one is noted (the filter is asked to stop and nothing
// is written); a second one ends the process at once.
namespace ondamere::cli {

void catchInterrupt();
bool interrupted();

}  // namespace ondamere::cli
