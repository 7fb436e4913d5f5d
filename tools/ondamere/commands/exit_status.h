// SPDX-License-Identifier: MIT
#pragma once
// The command's exit codes (one per kind of failure) and the error that carries one to main.
#include <stdexcept>
#include <string>

#include "hosting/hosting_error.h"

namespace ondamere::cli {

enum class ExitCode : int {
  Ok = 0,
  Internal = 1,          // an unexpected failure of the command itself
  Usage = 2,             // bad command line
  InputImage = 3,        // IN unreadable, damaged or unsupported
  OutputImage = 4,       // OUT cannot be written
  Plugin = 5,            // module missing, not a plug-in, or without ENTRYPOINT
  Setting = 6,           // unknown preset, invalid record, bad --set, settings store failure
  Mask = 7,              // mask unreadable, not greyscale, or of the wrong size
  UnsupportedImage = 8,  // the plug-in answered -1
  OutOfMemory = 9,       // the plug-in answered -108
  Cancelled = 10,        // the plug-in answered -128 without being asked to stop
  PluginFailed = 11,     // any other answer, or a request outside the image
  Interrupted = 130,     // Ctrl-C
};

class CommandError : public std::runtime_error {
 public:
  CommandError(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ExitCode code() const { return code_; }

 private:
  ExitCode code_;
};

// The exit code of a failure inside the hosting library.
inline ExitCode exitCodeFor(hosting::HostingFailure failure) {
  return failure == hosting::HostingFailure::Module ? ExitCode::Plugin : ExitCode::Setting;
}

}  // namespace ondamere::cli
