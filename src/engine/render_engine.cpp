// SPDX-License-Identifier: MIT
#include "engine/render_engine.h"

#include <cstring>

#include "engine/band_shading.h"
#include "engine/dialog_side.h"
#include "engine/final_pass.h"
#include "engine/preview_buffers.h"
#include "host/filter_record.h"
#include "platform/checkpoint.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "engine/filter_run.h"
#include "presets/preset_record.h"

namespace ondamere {
namespace {

constexpr std::int32_t kPreviewCheckpoint = 15;  // rows 15, 31, 47, ...
constexpr std::uint32_t kProgressTimerPeriod = 50;

bool isCheckpoint(std::int32_t row, std::int32_t every) { return (row & every) == every; }

}  // namespace

EngineModuleState& engineModuleState() {
  static EngineModuleState state;
  return state;
}

RenderEngine::RenderEngine(FilterRun& filterRun, EngineModuleState& state) : run(filterRun), state_(state), threads_(passThreads()) {
  run.engine = this;
  std::memset(lastRendered.bytes.data(), 0xFF, kRecordSize);  // the first preview pass never matches
  frame.params.fill(0);
  frame.row = -1;
}

RenderEngine::~RenderEngine() { run.engine = nullptr; }

std::int16_t RenderEngine::renderPass() {
  // A popup's loop inside a pass may dispatch a render: the running pass restarts instead.
  if (passRunning_) {
    restartRequested_ = true;
    return host::kResultOk;
  }
  passRunning_ = true;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{passRunning_};
  if (PreviewBuffers* preview = run.preview) {
    if (preview->suspended) return host::kResultOk;
    const std::int16_t result = previewPass();
    preview->rendering = false;
    return result;
  }
  if (run.host && !run.dialog) return finalPass();  // never while the dialog is open
  return host::kResultOk;
}

std::int16_t RenderEngine::previewPass() {
  PreviewBuffers& preview = *run.preview;
  model::RippleModel& m = state_.model;
  model::PassFrame& f = frame;
  for (;;) {
    restartRequested_ = false;
    if (run.progress) run.progress->progress(-1);
    DialogSide* dialog = run.dialog;
    packFromControls(dialog ? dialog->parameterControls() : nullptr, recordOf(run.block), f.params,
                     run.presets.revisionByte);
    if (sameSetting(run.block, lastRendered)) {
      state_.restoringHistory = false;
      return host::kResultOk;
    }
    preview.renderStart = platform::tickCount();

    f.channels = run.channelCount;
    f.src = preview.source;
    f.dst = preview.output;
    f.mask = run.host && run.host->haveMask ? preview.mask : nullptr;
    f.width = preview.imageWidth;
    f.height = preview.imageHeight;
    f.rowBytes = preview.displayWidth * f.channels;
    f.maskRowBytes = preview.displayWidth;
    f.stepV = 1.0 / f.height;
    f.stepU = 1.0 / f.width;
    if (model::prepareModel(m, f) != 0) return host::kResultOutOfMemory;
    if (run.dialog && run.diagrams) run.diagrams->drawWaveDiagrams(m.setup.waves);
    const std::int32_t progressSteps = preview.imageHeight / 8;
    preview.rendering = true;

    // At a checkpoint row: the bar advances and one pending mouse message is offered to the controls.
    auto interrupted = [&](std::int32_t row, bool advance) {
      if (!isCheckpoint(row, kPreviewCheckpoint)) return false;
      if (advance && run.progress) run.progress->progress(progressSteps);
      platform::passCheckpoint();
      const bool input = pollInput();
      return input || restartRequested_;
    };

    bool restart = false;
    for (f.row = 0, f.v = 0.0; f.row < f.height && !restart; ++f.row, f.v = f.v + f.stepV) {
      if ((restart = interrupted(f.row, true))) break;
      model::beginRow(m, f);
    }
    if (!restart) restart = shadingSweep([&](std::int32_t row) { return interrupted(row, true); });
    for (f.row = 0; f.row < f.height && !restart; ++f.row) restart = interrupted(f.row, false);
    if (restart) {
      model::releaseRowCaches(m);
      // The output now holds rows of an abandoned pass: the next pass must render, whatever it is.
      std::memset(lastRendered.bytes.data(), 0xFF, kRecordSize);
      continue;
    }

    preview.displayReady = false;
    preview.rendering = false;
    model::releaseRowCaches(m);
    dialog = run.dialog;
    if (run.progress && dialog) platform::setTimer(dialog->dialogWindow(), kProgressTimer, kProgressTimerPeriod);
    if (preview.sourceLoaded && !preview.forceRender && dialog) dialog->repaintPreview(preview);
    platform::passCompleted();
    lastRendered = run.block;
    if (!state_.restoringHistory) {
      if (++historyPos >= kHistorySlots) historyPos = kHistoryReuseFrom;
      historyTop = historyPos;
      history[historyPos] = lastRendered;
    }
    state_.restoringHistory = false;
    return host::kResultOk;
  }
}

// The shading sweep of a preview pass; true when `interrupted`, called at every row in row order
// once the rows above it are shaded, asks for a restart. On bands, the other rows go on meanwhile
// and a restart stops every band at its next row.
template <typename Interrupted>
bool RenderEngine::shadingSweep(const Interrupted& interrupted) {
  model::RippleModel& m = state_.model;
  model::PassFrame& f = frame;
  BandShading bands(m, f, pool_, threads_);
  if (bands.worthIt() && bands.prepare()) {
    bands.start();
    for (std::int32_t row = kPreviewCheckpoint; row < f.height; row += kPreviewCheckpoint + 1) {
      bands.waitForRows(row);
      if (interrupted(row)) return true;  // the bands stop as `bands` goes
    }
    bands.finish();
    return false;
  }
  for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV) {
    if (interrupted(f.row)) return true;
    f.col = 0;
    f.u = 0.0;
    model::shadeRow(m.setup, m.tones, m.rows, f, f.width);
  }
  return false;
}

// At most one mouse message for the dialog itself is taken and offered to the controls; a message
// for a child window (the preset box) stays queued, and so does every command except those that
// only ask for a render, which this pass answers anyway.
bool RenderEngine::pollInput() {
  DialogSide* dialog = run.dialog;
  if (!dialog || !run.preview || !run.preview->sourceLoaded) return false;
  platform::Window* window = dialog->dialogWindow();
  platform::Message msg;
  if (platform::peekMessage(msg, window, platform::msg::firstMouse, platform::msg::lastMouse, platform::Peek::Keep)) {
    if (platform::isChild(window, msg.window)) return false;
    platform::peekMessage(msg, window, platform::msg::firstMouse, platform::msg::lastMouse, platform::Peek::Remove);
    if (dialog->routeMouse(window, msg.message, msg.wParam, msg.lParam)) return true;
  }
  platform::Message command;
  if (platform::peekMessage(command, window, kCommandMessage, kCommandMessage, platform::Peek::Keep) &&
      dialog->commandOnlyRenders(command.wParam))
    platform::peekMessage(command, window, kCommandMessage, kCommandMessage, platform::Peek::Remove);
  return false;
}

std::int16_t RenderEngine::finalPass() {
  host::FilterRecord& h = *run.host;
  model::PassFrame& f = frame;
  unpackRecord(recordOf(run.block), f.params);
  f.channels = run.channelCount;
  f.src = static_cast<const std::uint8_t*>(h.inData);
  f.dst = static_cast<std::uint8_t*>(h.outData);
  f.mask = h.haveMask ? static_cast<const std::uint8_t*>(h.maskData) : nullptr;
  f.width = h.imageSize.h;
  f.height = h.imageSize.v;
  f.rowBytes = h.inRowBytes;  // the output has the input's layout
  f.maskRowBytes = h.maskRowBytes;
  f.stepV = 1.0 / f.height;
  f.stepU = 1.0 / f.width;
  return runFinalPass(state_.model, f, HostCalls{h.abortProc, h.progressProc}, pool_, threads_);
}

void RenderEngine::restoreHistorySlot() {
  if (historyPos < 1) historyPos = 1;
  if (historyPos > historyTop) historyPos = historyTop;
  if (historyTop == 0) return;
  run.block = history[historyPos];
  unpackRecord(recordOf(run.block), frame.params);
  DialogSide* dialog = run.dialog;
  applyToControls(dialog ? dialog->parameterControls() : nullptr, frame.params);
  if (run.preview) run.preview->forceRender = true;
  state_.restoringHistory = true;
  if (dialog) platform::postMessage(dialog->dialogWindow(), platform::msg::paint, 0, 0);
}

void RenderEngine::undo() {
  historyPos -= 1;
  restoreHistorySlot();
}

// Two forward, then the step back of undo: one slot forward, at most to historyTop.
void RenderEngine::redo() {
  historyPos += 2;
  undo();
}

}  // namespace ondamere
