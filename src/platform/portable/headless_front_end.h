#pragma once
// The headless front end: plays a script of input events into the window system, saves the root
// view as PNG pictures at named points, records message boxes and shell opens, and answers the
// boxes. Time is the virtual clock: it moves only by `wait` steps and by sleeps, so a script gives
// the same pictures on every machine.
//
// Script, one step a line ('#' starts a comment; positions are client pixels of the root view;
// BUTTON is left, right or middle; mouse steps may end with the held keys shift and ctrl):
//   move X Y              press BUTTON X Y      release BUTTON X Y
//   click BUTTON X Y      (a press and a release; a second click at the same place within
//                         500 ms of script time is a double-click, as in a real window)
//   double BUTTON X Y     (the double-click message itself, without the clicks before it)
//   wheel DELTA X Y       key NAME (enter escape tab backspace delete up down left right home end f1)
//   type TEXT             wait MILLISECONDS     shot NAME          screen WIDTH HEIGHT
//   answer N              (the answer of the next message box; 1 (OK) otherwise)
//   colour R G B          (the answer of the next colour chooser; `colour cancel` or none: cancel)
//   close                 (the active dialog is asked to close, as by its close box)
//   checkpoint N          (the next step runs inside a render pass, at its N-th checkpoint from
//                          here; with no pass reaching it the step is reported and passed over)
// When the script ends, the open dialogs are closed as cancelled.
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

namespace ondamere::platform {

struct ScriptStep {
  enum class Kind { Mouse, Wheel, Key, Text, Wait, Shot, Screen, Answer, Colour, Close, Checkpoint } kind = Kind::Mouse;
  std::uint32_t message = 0;  // Mouse: the mouse message
  Point position;
  WParam keys = 0;        // Mouse and Wheel: held modifier keys (the buttons are tracked)
  std::int32_t number = 0;  // Wheel delta, Key code, Wait milliseconds, Answer, Screen width, Checkpoint,
                            // Colour (red | green << 8 | blue << 16, or -1 for a cancel)
  std::int32_t number2 = 0;  // Screen height
  std::string text;       // Text, Shot name
  int line = 0;
};

// The steps of a script, or nothing with the faulty line in `error`.
std::optional<std::vector<ScriptStep>> parseScript(std::string_view text, std::string* error = nullptr);

class HeadlessFrontEnd : public FrontEnd {
 public:
  struct Options {
    std::string shotDirectory = ".";
    Size screen{1280, 1024};
    bool virtualClock = true;
    std::function<void(const std::string&)> transcript;  // one line per box, open and picture
  };
  struct ShellOpen {
    std::string target;
  };

  HeadlessFrontEnd(std::vector<ScriptStep> steps, Options options);
  ~HeadlessFrontEnd() override;

  bool waitForInput(std::optional<std::uint32_t> timeout) override;
  void atCheckpoint() override;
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
  void note(const std::string& line);
  void problem(const ScriptStep& step, const std::string& what, const std::string& transcriptLine);

  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  std::int32_t checkpointsSeen_ = 0;  // since the last step ran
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
