// SPDX-License-Identifier: MIT
#pragma once
// The render engine drives the ripple model over an image. What the run holds decides the pass:
// with a preview window registered it runs preview passes (interruptible by the dialog's mouse
// input, skipped when the setting is unchanged, recorded in a 200-slot history); otherwise, with
// a host parameter block, the final pass over the host's buffers, reporting progress and honouring
// abort on every 32nd row. Both shade on every core; the dialog and the host are called only
// from the thread that called renderPass, in the order of the sequential pass.
#include <array>
#include <cstdint>

#include "engine/worker_pool.h"
#include "host/host_types.h"
#include "model/pixel_shading.h"
#include "presets/settings_block.h"

namespace ondamere {

struct FilterRun;

inline constexpr int kHistorySlots = 200;
inline constexpr int kHistoryReuseFrom = 50;  // slots 1 to 49 keep the first settings of a run

// The model's module-wide state and the engine's own: they outlive every engine.
struct EngineModuleState {
  model::RippleModel model;
  bool restoringHistory = false;
};
EngineModuleState& engineModuleState();

class RenderEngine {
 public:
  // Registers itself as the run's engine.
  explicit RenderEngine(FilterRun& run, EngineModuleState& state = engineModuleState());
  ~RenderEngine();
  RenderEngine(const RenderEngine&) = delete;
  RenderEngine& operator=(const RenderEngine&) = delete;

  std::int16_t renderPass();
  void undo();
  void redo();
  // Threads that shade a pass (passThreads() at first); the bytes are the same for every count.
  void setThreads(int threads) { threads_ = threads; }

  ParameterSet& params() { return frame.params; }

  model::PassFrame frame;  // the parameters and the image of the pass, and where it is
  std::int32_t historyPos = 0;
  std::int32_t historyTop = 0;
  FilterRun& run;
  std::array<SettingsBlock, kHistorySlots> history;
  SettingsBlock lastRendered;

 private:
  std::int16_t previewPass();
  template <typename Interrupted>
  bool shadingSweep(const Interrupted& interrupted);
  std::int16_t finalPass();
  bool pollInput();
  void restoreHistorySlot();

  EngineModuleState& state_;
  int threads_;
  WorkerPool pool_;  // the workers of every pass of the run
  bool passRunning_ = false;
  bool restartRequested_ = false;  // a render was asked for while the pass ran
};

}  // namespace ondamere
