// SPDX-License-Identifier: MIT
#include "platform/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <sstream>

namespace ondamere::platform {
namespace {

const std::map<std::string, WParam>& keyNames() {
  static const std::map<std::string, WParam> names{
      {"enter", key::enter}, {"escape", key::escape}, {"tab", key::tab},     {"backspace", key::backspace},
      {"delete", key::del},  {"up", key::up},         {"down", key::down},   {"left", key::left},
      {"right", key::right}, {"home", key::home},     {"end", key::end},     {"f1", key::f1},
      {"a", key::a},         {"y", key::y},         {"z", key::z},
  };
  return names;
}

// Press, release and double-click messages per button.
const std::map<std::string, std::array<std::uint32_t, 3>>& buttonMessages() {
  static const std::map<std::string, std::array<std::uint32_t, 3>> names{
      {"left", {msg::leftButtonDown, msg::leftButtonUp, msg::leftButtonDoubleClick}},
      {"right", {msg::rightButtonDown, msg::rightButtonUp, msg::rightButtonDoubleClick}},
      {"middle", {msg::middleButtonDown, msg::middleButtonUp, msg::middleButtonDoubleClick}},
  };
  return names;
}

bool toNumber(const std::string& word, std::int32_t& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

std::string iconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error: return "error";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Information: return "information";
    case MessageIcon::None: break;
  }
  return "none";
}

}  // namespace

WParam heldButtons(WParam before, std::uint32_t message) {
  WParam bit = 0;
  switch (message) {
    case msg::leftButtonDown: case msg::leftButtonUp: case msg::leftButtonDoubleClick: bit = mouseKey::left; break;
    case msg::rightButtonDown: case msg::rightButtonUp: case msg::rightButtonDoubleClick: bit = mouseKey::right; break;
    case msg::middleButtonDown: case msg::middleButtonUp: case msg::middleButtonDoubleClick: bit = mouseKey::middle; break;
    default: return before;
  }
  const bool release = message == msg::leftButtonUp || message == msg::rightButtonUp || message == msg::middleButtonUp;
  return release ? before & ~bit : before | bit;
}

std::string messageBoxNote(const MessageBoxRequest& request, int answer) {
  return "message-box " + iconName(request.icon) + " \"" + request.caption + "\" \"" + request.text + "\" -> " +
         std::to_string(answer);
}

std::optional<std::vector<ScriptStep>> parseScript(std::string_view text, std::string* error) {
  std::vector<ScriptStep> steps;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos && line.rfind("type", 0) != 0) line.resize(hash);
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb)) continue;
    ScriptStep step;
    step.line = number;
    std::vector<std::string> args;
    if (verb == "type") {
      step.kind = ScriptStep::Kind::Text;
      std::getline(words, step.text);
      if (!step.text.empty() && step.text.front() == ' ') step.text.erase(0, 1);
      steps.push_back(step);
      continue;
    }
    for (std::string w; words >> w;) args.push_back(w);
    // Trailing held keys of mouse steps.
    while (!args.empty() && (args.back() == "shift" || args.back() == "ctrl")) {
      step.keys |= args.back() == "shift" ? mouseKey::shift : mouseKey::control;
      args.pop_back();
    }
    auto position = [&](std::size_t first) {
      return args.size() == first + 2 && toNumber(args[first], step.position.x) &&
             toNumber(args[first + 1], step.position.y);
    };
    if (verb == "move") {
      if (!position(0)) return fail("move X Y");
      step.message = msg::mouseMove;
    } else if (verb == "press" || verb == "release" || verb == "click" || verb == "double") {
      if (args.empty() || !buttonMessages().count(args[0]) || !position(1)) return fail(verb + " BUTTON X Y");
      const auto& m = buttonMessages().at(args[0]);
      step.message = verb == "release" ? m[1] : verb == "double" ? m[2] : m[0];
      if (verb == "click") {
        steps.push_back(step);
        step.message = m[1];
      }
    } else if (verb == "wheel") {
      step.kind = ScriptStep::Kind::Wheel;
      if (args.empty() || !toNumber(args[0], step.number) || !position(1)) return fail("wheel DELTA X Y");
    } else if (verb == "key") {
      step.kind = ScriptStep::Kind::Key;
      // Modifiers come first: ctrl+z, ctrl+shift+z.
      std::string name = args.size() == 1 ? args[0] : "";
      for (auto [prefix, bit] : {std::pair{"ctrl+", mouseKey::control}, std::pair{"shift+", mouseKey::shift}})
        while (name.rfind(prefix, 0) == 0) {
          name.erase(0, std::string_view(prefix).size());
          step.keys |= bit;
        }
      if (!keyNames().count(name)) return fail("key [ctrl+][shift+]NAME");
      step.number = std::int32_t(keyNames().at(name));
    } else if (verb == "wait") {
      step.kind = ScriptStep::Kind::Wait;
      if (args.size() != 1 || !toNumber(args[0], step.number) || step.number < 0) return fail("wait MILLISECONDS");
    } else if (verb == "shot") {
      step.kind = ScriptStep::Kind::Shot;
      if (args.size() != 1 || args[0].find('/') != std::string::npos || args[0].find("..") != std::string::npos)
        return fail("shot NAME (a plain file name)");
      step.text = args[0];
    } else if (verb == "screen") {
      step.kind = ScriptStep::Kind::Screen;
      if (args.size() != 2 || !toNumber(args[0], step.number) || !toNumber(args[1], step.number2) ||
          step.number <= 0 || step.number2 <= 0)
        return fail("screen WIDTH HEIGHT");
    } else if (verb == "answer") {
      step.kind = ScriptStep::Kind::Answer;
      if (args.size() != 1 || !toNumber(args[0], step.number)) return fail("answer N");
    } else if (verb == "colour") {
      step.kind = ScriptStep::Kind::Colour;
      std::int32_t c[3] = {0, 0, 0};
      const bool cancel = args.size() == 1 && args[0] == "cancel";
      if (!cancel && (args.size() != 3 || !toNumber(args[0], c[0]) || !toNumber(args[1], c[1]) ||
                      !toNumber(args[2], c[2]) || std::min({c[0], c[1], c[2]}) < 0 || std::max({c[0], c[1], c[2]}) > 255))
        return fail("colour R G B (0 to 255) or colour cancel");
      step.number = cancel ? -1 : c[0] | (c[1] << 8) | (c[2] << 16);
    } else if (verb == "checkpoint") {
      step.kind = ScriptStep::Kind::Checkpoint;
      if (args.size() != 1 || !toNumber(args[0], step.number) || step.number < 1) return fail("checkpoint N (1 or more)");
    } else if (verb == "close") {
      step.kind = ScriptStep::Kind::Close;
      if (!args.empty()) return fail("close takes nothing");
    } else {
      return fail("unknown step " + verb);
    }
    steps.push_back(step);
  }
  return steps;
}

}  // namespace ondamere::platform
