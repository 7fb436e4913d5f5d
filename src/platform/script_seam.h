// SPDX-License-Identifier: MIT
#pragma once
// The seam through which a script player outside the module plays into the module's dialogs
// (the Windows build's), and through which the portable backend's headless front end is given its
// script (platform/portable/front_end.h). Only our own
// host opens it, by answering the module's request through its host procedure: nothing in the
// environment can make a module play input or write pictures. Plain functions and data, so that
// they cross between a module and the program that loaded it.
#include <cstdint>

namespace ondamere::platform {

struct ScriptBox {
  const char* text;
  const char* caption;
  int icon;     // MessageIcon
  void* owner;  // the window the box is modal to
};

// What the module lends the player: its clock and timers, and its message boxes and shell opens.
struct ScriptSeam {
  std::uint32_t size;
  void (*setVirtualClock)(bool on);
  void (*advanceVirtualClock)(std::uint32_t ms);
  std::uint32_t (*tickCount)();
  bool (*postDueTimers)();  // posts the messages of the timers the virtual clock has made due
  // While `box` is set, the module's message boxes and shell opens go to the player instead.
  void (*divert)(void* player, int (*box)(void* player, const ScriptBox* request),
                 bool (*open)(void* player, const char* target));
};

// What our host lends the module: told when the module's outermost modal dialog begins and ends.
struct ScriptHost {
  std::uint32_t size;
  void* context;
  void (*dialogBegins)(void* context, const ScriptSeam* seam);
  void (*dialogEnds)(void* context);
};

// What our host lends the portable module: the headless script its dialogs play, and where the
// pictures and the transcript go.
struct HeadlessScript {
  std::uint32_t size;
  const char* path;           // the script file
  const char* shotDirectory;  // the pictures' folder; null or empty: the current one
  const char* transcript;     // the file that records boxes, opens and pictures; null: none
  const char* screen;         // WIDTHxHEIGHT; null: the default
  std::int32_t realClock;     // nonzero: waits take real time, not the virtual clock's
  std::int32_t (*stopRequested)();  // nonzero once the host's run is stopping: no step plays after
};

// This platform's side of the seam (Windows).
const ScriptSeam& scriptSeam();
// The host whose player plays into the dialogs from now on; null: none.
void attachScriptHost(const ScriptHost* host);
// The portable backend: the dialogs play `script` (read at once) until it is detached (null).
void attachHeadlessScript(const HeadlessScript* script);

}  // namespace ondamere::platform
