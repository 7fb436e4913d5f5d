// SPDX-License-Identifier: MIT
// ondamere presets: the preset box's list, one preset's parameters, export and import of records.
#include <cstdio>

#include "commands/arguments.h"
#include "system/atomic_file.h"
#include "commands/commands.h"
#include "commands/environment_help.h"
#include "hosting/dialog_values.h"
#include "hosting/preset_catalogue.h"
#include "hosting/setting_choice.h"
#include "platform/settings_store.h"
#include "presets/parameter_set.h"
#include "presets/preset_names.h"
#include "presets/registry_access.h"
#include "presets/user_preset_rules.h"

namespace ondamere::cli {
namespace {

constexpr const char* kHelpStart =
    "Usage: ondamere presets [list]\n"
    "       ondamere presets show NAME\n"
    "       ondamere presets export NAME FILE\n"
    "       ondamere presets import FILE NAME\n"
    "Lists and moves presets. `list` prints the preset box: first the values of the settings store,\n"
    "each behind '#' (a user preset with its mark), '>' (a preset or \"Last Used\") or '?' (not a\n"
    "valid record), then the built-in presets. NAME is a preset as listed, with or without its\n"
    "prefix character, in any case.\n"
    "\n";
constexpr const char* kHelpMoves =
    "  export NAME FILE    write the preset's 64-byte record to FILE\n"
    "  import FILE NAME    store the 64-byte record in FILE as the user preset NAME (at most 22\n"
    "                      characters; a trailing ` sets the user mark); an invalid record is refused\n";
constexpr const char* kHelpOptions =
    "Options:\n"
    "  -h, --help          show this help and exit\n";

// Control characters that a store made elsewhere may hold are shown as \xNN, never sent to the terminal.
void list() {
  for (const hosting::CatalogueEntry& entry : hosting::presetCatalogue())
    std::printf("%s\n", escapedPresetName(entry.shown).c_str());
}

void show(const std::string& name) {
  hosting::RecordBytes record = hosting::presetRecord(name);
  ParameterSet params{};
  unpackRecord(ConstRecord(record), params);
  for (const ParamInfo& p : kParams)
    std::printf("%-22s %s\n", std::string(p.name).c_str(),
                hosting::shownValue(p.index, params[static_cast<std::size_t>(p.index)]).c_str());
}

void exportRecord(const std::string& name, const std::string& path) {
  hosting::RecordBytes record = hosting::presetRecord(name);
  AtomicFile out(path);
  if (std::fwrite(record.data(), 1, record.size(), out.stream()) != record.size())
    throw CommandError(ExitCode::OutputImage, "cannot write " + path);
  out.commit();
}

void importRecord(const std::string& path, std::string name) {
  hosting::RecordBytes record = hosting::readRecordFile(path);
  bool mark = !name.empty() && name.back() == '`';
  if (mark) name.pop_back();
  cleanPresetName(name);
  if (name.empty()) throw CommandError(ExitCode::Usage, "the preset name is empty");
  if (const std::string problem = presetNameProblem(name, true); !problem.empty())
    throw CommandError(ExitCode::Usage, "the preset name has " + problem);
  if (name.size() > kMaxPresetNameLength)
    throw CommandError(ExitCode::Usage, "the preset name '" + name + "' is longer than " +
                                            std::to_string(kMaxPresetNameLength) + " characters");
  if (hosting::sameName(name, kLastUsed))
    throw CommandError(ExitCode::Usage, "\"Last Used\" is not a user preset; use `ondamere apply --record FILE`");
  if (!userPresetFits(kRegistryKey, name))
    throw CommandError(ExitCode::Setting, "the settings store holds " + std::to_string(kMaxUserPresets) +
                                              " user presets, as many as the preset box lists beside \"Last Used\"");
  if (mark) sealRecord(record, true, record[4], record[5]);
  int status = platform::setSetting(kRegistryKey, name, platform::SettingsType::Binary, record);
  if (status != platform::kSettingsOk)
    throw CommandError(ExitCode::Setting, "cannot store the preset: " + platform::describeSettingsFailure(status));
  std::printf("stored %c%s\n", record[kUserMarkByte] & kUserMark ? kUserMarkPrefix : kPresetPrefix, name.c_str());
}

}  // namespace

ExitCode presetsCommand(std::vector<std::string> words) {
  Arguments args(std::move(words));
  std::vector<std::string> positional;
  while (!args.done()) {
    if (args.takePositional(positional)) continue;
    if (args.help()) {
      std::fputs(kHelpStart, stdout);
      std::printf("  show NAME           print the %d parameters of a preset by name, in the dialog's numbers\n"
                  "                      (as `apply --set` takes them)\n",
                  kParamCount);
      std::fputs(kHelpMoves, stdout);
      std::puts("\nParameters, with the values the dialog shows (names in any case):");
      for (const ParamInfo& p : kParams)
        std::printf("  %-22s %-20s %s\n", std::string(p.name).c_str(), hosting::shownForm(p.index).c_str(),
                    std::string(p.description).c_str());
      std::puts("");
      std::fputs(kHelpOptions, stdout);
      printEnvironmentHelp("presets");
      return ExitCode::Ok;
    }
    usageError("unknown option " + args.peek(), "presets");
  }
  std::string action = positional.empty() ? "list" : positional.front();
  std::size_t operands = positional.empty() ? 0 : positional.size() - 1;
  auto need = [&](std::size_t n, const char* form) {
    if (operands != n) usageError(std::string("usage: ondamere presets ") + form, "presets");
  };
  if (action == "list") {
    need(0, "list");
    list();
  } else if (action == "show") {
    need(1, "show NAME");
    show(positional[1]);
  } else if (action == "export") {
    need(2, "export NAME FILE");
    exportRecord(positional[1], positional[2]);
  } else if (action == "import") {
    need(2, "import FILE NAME");
    importRecord(positional[1], positional[2]);
  } else {
    usageError("unknown presets action '" + action + "'", "presets");
  }
  return ExitCode::Ok;
}

}  // namespace ondamere::cli
