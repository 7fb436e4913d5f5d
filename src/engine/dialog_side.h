// SPDX-License-Identifier: MIT
#pragma once
// What the render engine needs of the open editing dialog, and nothing more. The main dialog's
// UI context and its progress indicator implement these; tests use small doubles.
#include <cstdint>

#include "platform/window.h"

namespace ondamere {

// The message a control posts to the dialog when it acts (wParam: its command number); the engine
// drops those that only ask for a render while its pass runs.
inline constexpr std::uint32_t kCommandMessage = 0x0500;
// The dialog's timer that the engine starts after a pass to erase the progress bar.
inline constexpr std::uintptr_t kProgressTimer = 1000;

class ParameterControls;
class PreviewBuffers;
namespace model {
struct WaveField;
}

class DialogSide {
 public:
  virtual ~DialogSide() = default;
  virtual platform::Window* dialogWindow() = 0;
  // Offers a mouse message to the controls; true when one consumed it.
  virtual bool routeMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                          platform::LParam lParam) = 0;
  virtual void repaintPreview(PreviewBuffers& preview) = 0;
  // The controls that edit the parameters; null when there are none.
  virtual ParameterControls* parameterControls() = 0;
  // A command (the wParam of the command message) that only asks for a render, which a running
  // pass may drop since it renders the newest values anyway. Every other command stays queued.
  virtual bool commandOnlyRenders(platform::WParam) { return false; }
};

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // Advances the bar by one step of `total`; -1 erases it.
  virtual void progress(std::int32_t total) = 0;
};

// Draws the dialog's waveform diagrams from the waves of a pass the model has just prepared.
class WaveDiagramSink {
 public:
  virtual ~WaveDiagramSink() = default;
  virtual void drawWaveDiagrams(const model::WaveField& waves) = 0;
};

}  // namespace ondamere
