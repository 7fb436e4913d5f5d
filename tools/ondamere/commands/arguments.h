// SPDX-License-Identifier: MIT
#pragma once
// A small reader of command-line words: options as "--name VALUE" or "--name=VALUE", flags, and
// positional words; "--" ends the options.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondamere::cli {

class Arguments {
 public:
  explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

  bool done() const { return next_ >= words_.size(); }
  // The next word is an option (and not "--", which is consumed here).
  bool atOption();
  // Takes the option when the next word is `name`; its value comes from "=VALUE" or the word after.
  // Throws CommandError (ExitCode::Usage) when the value is missing.
  std::optional<std::string> value(std::string_view name);
  bool flag(std::string_view name);
  // Takes the next word into `into` when it is not an option; true when it was (or the words ended).
  bool takePositional(std::vector<std::string>& into);
  // Takes "-h" or "--help".
  bool help() { return flag("-h") || flag("--help"); }
  std::string take() { return words_[next_++]; }
  const std::string& peek() const { return words_[next_]; }

 private:
  std::vector<std::string> words_;
  std::size_t next_ = 0;
  bool optionsEnded_ = false;
};

[[noreturn]] void usageError(const std::string& message, std::string_view subcommand);

}  // namespace ondamere::cli
