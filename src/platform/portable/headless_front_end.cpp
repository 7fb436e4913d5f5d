// SPDX-License-Identifier: MIT
// The headless front end: a script of input events, PNG pictures, recorded boxes and opens.
#include "platform/portable/headless_front_end.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/colour_chooser_backend.h"
#include "platform/portable/bitmap_file.h"
#include "platform/virtual_clock.h"
#include "platform/portable/window_types.h"
#include "platform/shell.h"

namespace ondamere::platform {
HeadlessFrontEnd::HeadlessFrontEnd(std::vector<ScriptStep> steps, Options options)
    : steps_(std::move(steps)), options_(std::move(options)), screen_(options_.screen) {}

HeadlessFrontEnd::~HeadlessFrontEnd() = default;

void HeadlessFrontEnd::activate() {
  if (options_.virtualClock) setVirtualClock(true);
  origin_ = tickCount();
  setMessageBoxHandler([this](const MessageBoxRequest& request) {
    boxes_.push_back(request);
    const int answer = answers_.empty() ? 1 : answers_.front();
    if (!answers_.empty()) answers_.pop_front();
    note(messageBoxNote(request, answer));
    return answer;
  });
  // A `colour` step answers; without one the chooser shows in the window, for the script to click.
  setColourChooserHandler([this](const ColourChooserRequest& request) -> std::optional<ColourComponents> {
    std::optional<ColourComponents> chosen;
    const auto& i = request.initial;
    std::string line = "colour-chooser " + std::to_string(i[0]) + " " + std::to_string(i[1]) + " " + std::to_string(i[2]);
    if (colourAnswers_.empty()) {
      chosen = showSystemColourChooser(request);
      line += " (shown)";
    } else {
      const std::int32_t answer = colourAnswers_.front();
      colourAnswers_.pop_front();
      if (answer >= 0) chosen = ColourComponents{std::uint8_t(answer), std::uint8_t(answer >> 8), std::uint8_t(answer >> 16)};
    }
    const auto& c = chosen.value_or(ColourComponents{});
    note(line + " -> " + (chosen ? std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) : "cancel"));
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

void HeadlessFrontEnd::reportMissedCheckpoints() {
  // Waiting for input means no pass runs: a checkpoint still ahead will not be reached.
  while (next_ < steps_.size() && steps_[next_].kind == ScriptStep::Kind::Checkpoint) {
    const ScriptStep& step = steps_[next_++];
    problem(step, "no pass reached checkpoint " + std::to_string(step.number),
            "checkpoint-missed " + std::to_string(step.number));
  }
}

bool HeadlessFrontEnd::stopped() {
  if (options_.stopRequested && next_ < steps_.size() && options_.stopRequested()) next_ = steps_.size();
  return next_ >= steps_.size();
}

bool HeadlessFrontEnd::waitForInput(std::optional<std::uint32_t> timeout) {
  if (stopped()) return false;
  reportMissedCheckpoints();
  if (!options_.virtualClock) {
    if (!due_) due_ = tickCount();  // the script's time starts when the dialog first waits
    // Waits move the due time; a checkpoint behind one is missed as well.
    while (next_ < steps_.size()) {
      if (steps_[next_].kind == ScriptStep::Kind::Wait) run(steps_[next_++]);
      else if (steps_[next_].kind == ScriptStep::Kind::Checkpoint) reportMissedCheckpoints();
      else break;
    }
    const std::int32_t left = std::int32_t(*due_ - tickCount());
    if (left > 0) {
      const bool timerFirst = timeout && *timeout < std::uint32_t(left);
      sleepMilliseconds(timerFirst ? *timeout : std::uint32_t(left));
      if (timerFirst) return true;
    }
  }
  if (stopped()) return false;
  run(steps_[next_++]);
  return true;
}

// With the real clock a step that has come due is played at once, also inside a pass.
void HeadlessFrontEnd::pollInput() {
  if (options_.virtualClock || !due_ || playing_ || stopped()) return;
  while (next_ < steps_.size() && steps_[next_].kind == ScriptStep::Kind::Wait) run(steps_[next_++]);
  if (next_ < steps_.size() && steps_[next_].kind != ScriptStep::Kind::Checkpoint &&
      std::int32_t(*due_ - tickCount()) <= 0)
    run(steps_[next_++]);
}

void HeadlessFrontEnd::atCheckpoint() {
  if (stopped() || steps_[next_].kind != ScriptStep::Kind::Checkpoint) return;
  if (++checkpointsSeen_ < steps_[next_].number) return;
  ++next_;
  checkpointsSeen_ = 0;
  if (next_ < steps_.size() && steps_[next_].kind != ScriptStep::Kind::Checkpoint) run(steps_[next_++]);
}

void HeadlessFrontEnd::atPassCompleted() {
  if (!options_.virtualClock) note("preview " + std::to_string(scriptTime()));
}

std::int32_t HeadlessFrontEnd::scriptTime() const { return std::int32_t(tickCount() - origin_); }

void HeadlessFrontEnd::pauseScriptTime(std::uint32_t ms) {
  if (options_.virtualClock) return;
  origin_ += ms;
  if (due_) *due_ += ms;
}

void HeadlessFrontEnd::run(const ScriptStep& step) {
  checkpointsSeen_ = 0;
  if (!options_.virtualClock) note("step " + std::to_string(step.line) + " " + std::to_string(scriptTime()));
  struct Playing {
    bool& flag;
    const bool before = flag;
    ~Playing() { flag = before; }
  } playing{playing_};
  playing_ = true;
  switch (step.kind) {
    case ScriptStep::Kind::Mouse: {
      buttons_ = heldButtons(buttons_, step.message);
      injectMouse(step.message, step.position, buttons_ | step.keys);
      break;
    }
    case ScriptStep::Kind::Wheel:
      injectWheel(step.number, step.position, buttons_ | step.keys);
      break;
    case ScriptStep::Kind::Key:
      injectKey(WParam(step.number), step.keys);
      break;
    case ScriptStep::Kind::Text:
      injectText(step.text);
      break;
    case ScriptStep::Kind::Wait:
      if (options_.virtualClock) advanceVirtualClock(std::uint32_t(step.number));
      else due_ = (due_ ? *due_ : tickCount()) + std::uint32_t(step.number);
      break;
    case ScriptStep::Kind::Shot: {
      // A shot is the tester's camera, not the user's input: with the real clock the script's time
      // stands still while it is written, so that the steps behind it keep their pace.
      const std::uint32_t started = tickCount();
      const Image view = composeView();
      const std::string path = options_.shotDirectory + "/" + step.text + ".png";
      if (view.width > 0 && writePng(path, view)) {
        shots_.push_back(path);
        note("shot " + path);
      } else {
        problem(step, "cannot write " + path, "shot-failed " + path);
      }
      pauseScriptTime(tickCount() - started);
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
