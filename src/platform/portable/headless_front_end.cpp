// The headless front end: a script of input events, PNG pictures, recorded boxes and opens.
#include "platform/portable/headless_front_end.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/portable/bitmap_file.h"
#include "platform/portable/virtual_clock.h"
#include "platform/portable/window_types.h"
#include "platform/shell.h"

namespace ondamere::platform {
namespace {

const std::map<std::string, WParam>& keyNames() {
  static const std::map<std::string, WParam> names{
      {"enter", key::enter}, {"escape", key::escape}, {"tab", key::tab},     {"backspace", key::backspace},
      {"delete", key::del},  {"up", key::up},         {"down", key::down},   {"left", key::left},
      {"right", key::right}, {"home", key::home},     {"end", key::end},     {"f1", key::f1},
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

WParam buttonBit(std::uint32_t message) {
  switch (message) {
    case msg::leftButtonDown: case msg::leftButtonUp: case msg::leftButtonDoubleClick: return mouseKey::left;
    case msg::rightButtonDown: case msg::rightButtonUp: case msg::rightButtonDoubleClick: return mouseKey::right;
    case msg::middleButtonDown: case msg::middleButtonUp: case msg::middleButtonDoubleClick: return mouseKey::middle;
    default: return 0;
  }
}

const char* iconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error: return "error";
    case MessageIcon::Warning: return "warning";
    case MessageIcon::Information: return "information";
    case MessageIcon::None: break;
  }
  return "none";
}

}  // namespace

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
      if (args.size() != 1 || !keyNames().count(args[0])) return fail("key NAME");
      step.number = std::int32_t(keyNames().at(args[0]));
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
    } else if (verb == "checkpoint") {
      step.kind = ScriptStep::Kind::Checkpoint;
      if (args.size() != 1 || !toNumber(args[0], step.number) || step.number < 1) return fail("checkpoint N (1 or more)");
    } else if (verb == "colour") {
      step.kind = ScriptStep::Kind::Colour;
      std::int32_t c[3] = {0, 0, 0};
      const bool cancel = args.size() == 1 && args[0] == "cancel";
      if (!cancel && (args.size() != 3 || !toNumber(args[0], c[0]) || !toNumber(args[1], c[1]) ||
                      !toNumber(args[2], c[2]) || std::min({c[0], c[1], c[2]}) < 0 || std::max({c[0], c[1], c[2]}) > 255))
        return fail("colour R G B (0 to 255) or colour cancel");
      step.number = cancel ? -1 : c[0] | (c[1] << 8) | (c[2] << 16);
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

HeadlessFrontEnd::HeadlessFrontEnd(std::vector<ScriptStep> steps, Options options)
    : steps_(std::move(steps)), options_(std::move(options)), screen_(options_.screen) {}

HeadlessFrontEnd::~HeadlessFrontEnd() = default;

void HeadlessFrontEnd::activate() {
  if (options_.virtualClock) setVirtualClock(true);
  setMessageBoxHandler([this](const MessageBoxRequest& request) {
    boxes_.push_back(request);
    const int answer = answers_.empty() ? 1 : answers_.front();
    if (!answers_.empty()) answers_.pop_front();
    note(std::string("message-box ") + iconName(request.icon) + " \"" + request.caption + "\" \"" + request.text +
         "\" -> " + std::to_string(answer));
    return answer;
  });
  setColourChooserHandler([this](const ColourChooserRequest& request) -> std::optional<ColourComponents> {
    const std::int32_t answer = colourAnswers_.empty() ? -1 : colourAnswers_.front();
    if (!colourAnswers_.empty()) colourAnswers_.pop_front();
    const auto& i = request.initial;
    std::string line = "colour-chooser " + std::to_string(i[0]) + " " + std::to_string(i[1]) + " " + std::to_string(i[2]);
    if (answer < 0) {
      note(line + " -> cancel");
      return std::nullopt;
    }
    const ColourComponents chosen{std::uint8_t(answer), std::uint8_t(answer >> 8), std::uint8_t(answer >> 16)};
    note(line + " -> " + std::to_string(chosen[0]) + " " + std::to_string(chosen[1]) + " " + std::to_string(chosen[2]));
    return chosen;
  });
  setShellOpenHandler([this](std::string_view target) {
    opens_.emplace_back(target);
    note("shell-open " + std::string(target));
    return true;
  });
}

void HeadlessFrontEnd::deactivate() {
  setMessageBoxHandler({});
  setColourChooserHandler({});
  setShellOpenHandler({});
  if (options_.virtualClock) setVirtualClock(false);
}

void HeadlessFrontEnd::note(const std::string& line) {
  if (options_.transcript) options_.transcript(line);
}

void HeadlessFrontEnd::problem(const ScriptStep& step, const std::string& what, const std::string& transcriptLine) {
  problems_.push_back("line " + std::to_string(step.line) + ": " + what);
  note(transcriptLine);
  std::fprintf(stderr, "ondamere: %s\n", problems_.back().c_str());  // also without a transcript
}

bool HeadlessFrontEnd::waitForInput(std::optional<std::uint32_t>) {
  // Waiting for input means no pass runs: a checkpoint still ahead will not be reached.
  while (next_ < steps_.size() && steps_[next_].kind == ScriptStep::Kind::Checkpoint) {
    const ScriptStep& step = steps_[next_++];
    problem(step, "no pass reached checkpoint " + std::to_string(step.number),
            "checkpoint-missed " + std::to_string(step.number));
  }
  if (next_ >= steps_.size()) return false;
  run(steps_[next_++]);
  return true;
}

void HeadlessFrontEnd::atCheckpoint() {
  if (next_ >= steps_.size() || steps_[next_].kind != ScriptStep::Kind::Checkpoint) return;
  if (++checkpointsSeen_ < steps_[next_].number) return;
  ++next_;
  checkpointsSeen_ = 0;
  if (next_ < steps_.size() && steps_[next_].kind != ScriptStep::Kind::Checkpoint) run(steps_[next_++]);
}

void HeadlessFrontEnd::run(const ScriptStep& step) {
  checkpointsSeen_ = 0;
  switch (step.kind) {
    case ScriptStep::Kind::Mouse: {
      const WParam bit = buttonBit(step.message);
      const bool release = step.message == msg::leftButtonUp || step.message == msg::rightButtonUp ||
                           step.message == msg::middleButtonUp;
      if (bit && !release) buttons_ |= bit;
      if (release) buttons_ &= ~bit;
      injectMouse(step.message, step.position, buttons_ | step.keys);
      break;
    }
    case ScriptStep::Kind::Wheel:
      injectWheel(step.number, step.position, buttons_ | step.keys);
      break;
    case ScriptStep::Kind::Key:
      injectKey(WParam(step.number));
      break;
    case ScriptStep::Kind::Text:
      injectText(step.text);
      break;
    case ScriptStep::Kind::Wait:
      advanceVirtualClock(std::uint32_t(step.number));
      break;
    case ScriptStep::Kind::Shot: {
      const Image view = composeView();
      const std::string path = options_.shotDirectory + "/" + step.text + ".png";
      if (view.width > 0 && writePng(path, view)) {
        shots_.push_back(path);
        note("shot " + path);
      } else {
        problem(step, "cannot write " + path, "shot-failed " + path);
      }
      break;
    }
    case ScriptStep::Kind::Screen:
      screen_ = {step.number, step.number2};
      break;
    case ScriptStep::Kind::Answer:
      answers_.push_back(step.number);
      break;
    case ScriptStep::Kind::Colour:
      colourAnswers_.push_back(step.number);
      break;
    case ScriptStep::Kind::Close:
      injectClose();
      break;
    case ScriptStep::Kind::Checkpoint:
      break;  // waited for by atCheckpoint
  }
}

}  // namespace ondamere::platform
