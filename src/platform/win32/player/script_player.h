// SPDX-License-Identifier: MIT
#pragma once
// The Windows build's script player: plays a script (script.h) into the dialogs of this thread as
// real window messages, posted at client positions of the root dialog (the first one open), and
// takes pictures of the root dialog's client area with the windows above it, read back from their
// device contexts. It steps whenever the thread's queue has nothing else to do (a thread timer),
// so it works inside every modal loop the dialogs run, message boxes included. Message boxes are
// the system's, recorded and answered by the script, and so is the system's colour dialog; shell
// opens are recorded, not started. With the virtual clock the tick count and the dialogs' timers
// move only by `wait` steps and sleeps, as on Linux. The clock, the timers, the boxes and the shell
// are those of the platform whose seam it is given: a module's, lent to our own host only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/double_click.h"
#include "platform/script.h"
#include "platform/script_seam.h"

namespace ondamere::platform {

// A picture: rows top to bottom, 0xAARRGGBB per pixel, alpha 0 where the system drew (window
// frames, system controls), 255 where the program did.
struct ScriptPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;
};

class ScriptPlayer {
 public:
  struct Options {
    // Saves a picture; false when it could not be written.
    std::function<bool(const std::string& name, const ScriptPicture& picture)> savePicture;
    std::function<void(const std::string&)> transcript;  // one line per box, open and picture
    bool virtualClock = true;
  };
  // Starts playing at once into the dialogs of the platform of `seam`; the script waits for a
  // dialog to open.
  ScriptPlayer(const ScriptSeam& seam, std::vector<ScriptStep> steps, Options options);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  bool finished() const { return next_ >= steps_.size(); }
  static bool playing();  // a player of this process plays now
  const std::vector<MessageBoxRequest>& messageBoxes() const { return boxes_; }
  const std::vector<std::string>& shellOpens() const { return opens_; }
  const std::vector<std::string>& problems() const { return problems_; }

  // One step of the script, when the thread's queue is idle (the player's timer calls it).
  void step();

 private:
  void run(const ScriptStep& step);
  void answerColourDialog(Window* dialog);
  void holdModifiers(WParam keys);
  void note(const std::string& line);
  static int answerBox(void* player, const ScriptBox* request);
  static bool recordOpen(void* player, const char* target);

  const ScriptSeam& seam_;
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  Options options_;
  std::uintptr_t timer_ = 0;
  WParam buttons_ = 0;
  DoubleClicks doubleClicks_;
  bool modifiersHeld_ = false;
  std::uint32_t waitUntil_ = 0;
  bool waiting_ = false;
  int ticksShowing_ = 0;
  std::vector<int> answers_;
  std::vector<std::int32_t> colourAnswers_;  // red | green << 8 | blue << 16, -1 for a cancel
  Window* answeredColourDialog_ = nullptr;
  int boxesOpen_ = 0;
  int boxAnswer_ = 1;
  bool boxAnswered_ = false;
  void* cancelled_ = nullptr;  // the dialog last asked to close when the script had ended
  std::vector<MessageBoxRequest> boxes_;
  std::vector<std::string> opens_;
  std::vector<std::string> problems_;
};

}  // namespace ondamere::platform
