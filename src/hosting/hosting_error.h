// SPDX-License-Identifier: MIT
#pragma once
// The error a host's front end reports: what failed, in words for the user.
#include <stdexcept>
#include <string>

namespace ondamere::hosting {

enum class HostingFailure {
  Module,   // module missing, not a plug-in, or without ENTRYPOINT
  Setting,  // unknown preset, invalid record, bad parameter change, settings store failure
};

class HostingError : public std::runtime_error {
 public:
  HostingError(HostingFailure failure, const std::string& message) : std::runtime_error(message), failure_(failure) {}
  HostingFailure failure() const { return failure_; }

 private:
  HostingFailure failure_;
};

}  // namespace ondamere::hosting
