// SPDX-License-Identifier: MIT
#pragma once
// The headless front end: plays a script of input events into the window system, saves the root
// view as PNG pictures at named points, records message boxes and shell opens, and answers the
// boxes. Time is the virtual clock by default: it moves only by `wait` steps and by sleeps, so a
// script gives the same pictures on every machine. With the real clock the steps are played at
// the times their `wait`s give, counted from the first moment the dialog waits for input, also
// while a pass renders (as a person's input arrives), and the transcript notes when each step
// played and each preview pass finished (`step LINE MS`, `preview MS`), in milliseconds from
// when the front end started.
//
// The script language is script.h's.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colour_chooser.h"
#include "platform/message_box.h"
#include "platform/portable/front_end.h"
#include "platform/script.h"

namespace ondamere::platform {

class HeadlessFrontEnd : public FrontEnd {
 public:
  struct Options {
    std::string shotDirectory = ".";
    Size screen{1280, 1024};
    bool virtualClock = true;
    std::function<void(const std::string&)> transcript;  // one line per box, open and picture
    std::function<bool()> stopRequested;  // true: the rest of the script is dropped, as if it ended
  };
  struct ShellOpen {
    std::string target;
  };

  HeadlessFrontEnd(std::vector<ScriptStep> steps, Options options);
  ~HeadlessFrontEnd() override;

  bool waitForInput(std::optional<std::uint32_t> timeout) override;
  void pollInput() override;
  void atCheckpoint() override;
  void atPassCompleted() override;
  void activate() override;
  void deactivate() override;
  Size screenSize() const override { return screen_; }

  const std::vector<MessageBoxRequest>& messageBoxes() const { return boxes_; }
  const std::vector<std::string>& shellOpens() const { return opens_; }
  const std::vector<std::string>& shotsSaved() const { return shots_; }
  bool finished() const { return next_ >= steps_.size(); }
  // A picture that could not be written, or a checkpoint no pass reached, is remembered here, in
  // the transcript and on stderr.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void run(const ScriptStep& step);
  void reportMissedCheckpoints();
  bool stopped();  // no step is left to play, or the host stops the run
  std::int32_t scriptTime() const;
  void pauseScriptTime(std::uint32_t ms);  // the real clock's script time stood still for ms
  void note(const std::string& line);
  void problem(const ScriptStep& step, const std::string& what, const std::string& transcriptLine);

  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  std::int32_t checkpointsSeen_ = 0;  // since the last step ran
  // Real clock: the transcript's time 0 (the front end's start), and when the next step is due
  // (the sum of the waits, from the first moment the dialog waited for input).
  std::uint32_t origin_ = 0;
  std::optional<std::uint32_t> due_;
  bool playing_ = false;  // a step is being played: input it causes plays no further step
  Options options_;
  Size screen_;
  WParam buttons_ = 0;
  std::deque<int> answers_;
  std::deque<std::int32_t> colourAnswers_;
  std::vector<MessageBoxRequest> boxes_;
  std::vector<std::string> opens_;
  std::vector<std::string> shots_;
  std::vector<std::string> problems_;
};

}  // namespace ondamere::platform
