// SPDX-License-Identifier: MIT
#include "commands/arguments.h"

#include "commands/exit_status.h"

namespace ondamere::cli {

bool Arguments::atOption() {
  if (optionsEnded_ || done()) return false;
  if (words_[next_] == "--") {
    optionsEnded_ = true;
    ++next_;
    return false;
  }
  return words_[next_].size() > 1 && words_[next_][0] == '-';
}

std::optional<std::string> Arguments::value(std::string_view name) {
  if (done()) return std::nullopt;
  const std::string& word = words_[next_];
  if (word == name) {
    if (next_ + 1 >= words_.size()) throw CommandError(ExitCode::Usage, std::string(name) + " needs a value");
    next_ += 2;
    return words_[next_ - 1];
  }
  if (word.size() > name.size() && word.compare(0, name.size(), name) == 0 && word[name.size()] == '=') {
    ++next_;
    return word.substr(name.size() + 1);
  }
  return std::nullopt;
}

bool Arguments::takePositional(std::vector<std::string>& into) {
  if (atOption()) return false;
  if (!done()) into.push_back(take());
  return true;
}

bool Arguments::flag(std::string_view name) {
  if (done() || words_[next_] != name) return false;
  ++next_;
  return true;
}

void usageError(const std::string& message, std::string_view subcommand) {
  std::string hint = subcommand.empty() ? "ondamere --help" : "ondamere " + std::string(subcommand) + " --help";
  throw CommandError(ExitCode::Usage, message + " (see `" + hint + "`)");
}

}  // namespace ondamere::cli
