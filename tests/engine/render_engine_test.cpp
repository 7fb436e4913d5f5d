// SPDX-License-Identifier: MIT
#include "engine/render_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine_fixture.h"
#include "host/filter_record.h"
#include "model_driver.h"
#include "platform/headless_session.h"
#include "platform/window.h"
#include "presets/preset_record.h"
#include "row_cache_failure.h"

namespace ondamere {
namespace {

using namespace test;

TEST(RenderEngine, RegistersInTheLibrary) {
  Fixture fx;
  EXPECT_EQ(fx.run.engine, fx.engine.get());
  EXPECT_EQ(fx.engine->frame.row, -1);
  fx.engine.reset();
  EXPECT_EQ(fx.run.engine, nullptr);
}

TEST(RenderEngine, SameSettingIsSkipped) {
  Fixture fx;
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.engine->historyTop, 1);
  EXPECT_EQ(fx.dialog.repaints, 1);
  const std::uint32_t stamp = fx.preview.renderStart;
  fx.preview.displayReady = true;
  fx.state->restoringHistory = true;
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.engine->historyTop, 1) << "nothing pushed";
  EXPECT_EQ(fx.dialog.repaints, 1) << "nothing repainted";
  EXPECT_EQ(fx.preview.renderStart, stamp);
  EXPECT_TRUE(fx.preview.displayReady);
  EXPECT_FALSE(fx.state->restoringHistory);
}

TEST(RenderEngine, PreviewPassRendersTheModel) {
  Fixture fx(31, 17);
  ASSERT_EQ(fx.engine->renderPass(), 0);
  model::testing::TestImage expected = fx.preview.src;
  auto m = std::make_unique<model::RippleModel>();
  model::PassFrame f = model::testing::frameFor(fx.dialog.controls.values, fx.preview.src, expected);
  ASSERT_TRUE(model::testing::renderDirect(*m, f));
  EXPECT_EQ(fx.preview.out.pixels, expected.pixels);
  EXPECT_FALSE(fx.preview.displayReady);
  // The record now holds the controls' setting.
  ParameterSet unpacked{};
  unpackRecord(recordOf(fx.run.block), unpacked);
  EXPECT_EQ(unpacked, fx.dialog.controls.values);
}

TEST(RenderEngine, ProgressOfATallPreview) {
  Fixture fx(10, 300);
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.progress.advanced, 36) << "18 checkpoint rows in each of the first two sweeps";
  EXPECT_EQ(fx.progress.lastTotal, 37);
  EXPECT_EQ(fx.progress.erased, 1);
}

TEST(RenderEngine, ConsumedInputRestartsWithTheNewSetting) {
  Fixture fx(12, 40);
  platform::postMessage(fx.dialog.window, platform::msg::leftButtonDown, 0, platform::pointToLParam(5, 5));
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.progress.erased, 2) << "the pass started over once";
  ParameterSet unpacked{};
  unpackRecord(recordOf(fx.run.block), unpacked);
  EXPECT_EQ(unpacked[wave1Frequency], model::testing::rippleSetting()[wave1Frequency] + 1);
  EXPECT_EQ(fx.engine->historyTop, 1) << "only the completed pass is recorded";
}

TEST(RenderEngine, ChildInputStaysQueuedAndUnconsumedInputIsDropped) {
  Fixture fx(12, 40);
  platform::postMessage(fx.dialog.window, platform::msg::mouseMove, 0, 0);  // nobody consumes it
  platform::Window* child = platform::dialogItem(fx.dialog.window, 1033);
  ASSERT_NE(child, nullptr);
  platform::postMessage(child, platform::msg::leftButtonDown, 0, 0);  // for the preset box
  platform::postMessage(fx.dialog.window, platform::msg::leftButtonDown, 0, 0);  // behind it: waits too
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.progress.erased, 1) << "no restart";
  EXPECT_EQ(fx.dialog.routed, 1) << "only the move was offered to the controls";
  platform::Message left;
  ASSERT_TRUE(platform::peekMessage(left, nullptr, 0, 0, platform::Peek::Remove));
  EXPECT_EQ(left.window, child);
  ASSERT_TRUE(platform::peekMessage(left, nullptr, 0, 0, platform::Peek::Remove));
  EXPECT_EQ(left.message, platform::msg::leftButtonDown);
  EXPECT_FALSE(platform::peekMessage(left, nullptr, 0, 0, platform::Peek::Remove));
}

// A pass drops only commands that ask for nothing but a render; OK, Cancel, undo, redo, the random
// generators, the waveshape right button, the link and the colour selector stay queued.
TEST(RenderEngine, APassKeepsEveryCommandButTheRenderOnlyOnes) {
  const struct {
    platform::WParam command;
    bool kept;
  } table[] = {{1, true},    {2, true},    {191, true},  {192, true},  {196, true},   {197, true},
               {198, true},  {301, true},  {303, true},  {1029, true}, {2016, true},  {215, true},
               {2000, false}, {2001, false}, {300, false}, {302, false}};
  for (const auto& row : table) {
    Fixture fx(12, 40);
    platform::postMessage(fx.dialog.window, 0x500, row.command, 0);
    ASSERT_EQ(fx.engine->renderPass(), 0);
    platform::Message left;
    EXPECT_EQ(platform::peekMessage(left, fx.dialog.window, 0x500, 0x500, platform::Peek::Remove), row.kept)
        << "command " << row.command;
  }
}

TEST(RenderEngine, ASuspendedPreviewRendersNothing) {
  Fixture fx(12, 40);
  fx.preview.suspended = true;
  const auto before = fx.preview.out.pixels;
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.preview.out.pixels, before);
  EXPECT_EQ(fx.engine->historyTop, 0);
  EXPECT_EQ(fx.preview.renderStart, 0u);
  EXPECT_EQ(fx.progress.erased, 0);
}

TEST(RenderEngine, NoFinalPassWhileTheDialogIsOpen) {
  Fixture fx(12, 40);
  fx.run.preview = nullptr;  // the host block has no buffers: a final pass would fail
  EXPECT_EQ(fx.engine->renderPass(), 0);
}

// The pass is abandoned for a press that brings the setting back to the one last rendered: the
// restarted pass still renders, so no abandoned row stays in the output.
TEST(RenderEngine, ARestartBackToTheLastSettingStillRenders) {
  Fixture fx(12, 40);
  ASSERT_EQ(fx.engine->renderPass(), 0);
  const auto finished = fx.preview.out.pixels;
  fx.dialog.controls.values[wave1Frequency] -= 1;
  platform::postMessage(fx.dialog.window, platform::msg::leftButtonDown, 0, 0);  // adds 1 back
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.progress.erased, 3) << "one pass, then one started over";
  EXPECT_EQ(fx.preview.out.pixels, finished);
  EXPECT_EQ(fx.engine->historyTop, 2);
  EXPECT_FALSE(fx.preview.rendering);
}

// A control whose press runs a popup's loop, which dispatches a queued render: the pass is not
// entered again; it restarts and finishes on its own row caches.
TEST(RenderEngine, ARenderAskedForDuringAPassRestartsItInstead) {
  Fixture fx(12, 40);
  int nested = 0;
  fx.dialog.whilePressed = [&] {
    ++nested;
    EXPECT_TRUE(fx.preview.rendering);
    EXPECT_EQ(fx.engine->renderPass(), 0);
  };
  platform::postMessage(fx.dialog.window, platform::msg::leftButtonDown, 0, 0);
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(fx.progress.erased, 2) << "the nested request ran nothing";
  model::testing::TestImage expected = fx.preview.src;
  auto m = std::make_unique<model::RippleModel>();
  model::PassFrame f = model::testing::frameFor(fx.dialog.controls.values, fx.preview.src, expected);
  ASSERT_TRUE(model::testing::renderDirect(*m, f));
  EXPECT_EQ(fx.preview.out.pixels, expected.pixels);
  EXPECT_EQ(fx.engine->historyTop, 1);
}

// A script step waits for the pass's third checkpoint: the press arrives during the pass, which
// takes it there and starts over. A checkpoint no pass reaches is reported when input is awaited.
TEST(RenderEngine, AScriptedPressAtACheckpointRestartsThePass) {
  test::Headless headless("checkpoint 3\npress left 60 5\ncheckpoint 99\nrelease left 60 5\n");
  Fixture fx(12, 40);  // two checkpoint rows in each of three sweeps
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.dialog.routed, 1);
  EXPECT_EQ(fx.progress.erased, 2) << "the pass started over once";
  EXPECT_EQ(fx.progress.advanced, 3 + 4) << "three advancing checkpoints up to the press, four after";
  EXPECT_TRUE(headless->problems().empty());
  EXPECT_TRUE(headless->waitForInput(std::nullopt));  // passes over the checkpoint, runs the release
  ASSERT_EQ(headless->problems().size(), 1u);
  EXPECT_NE(headless->problems()[0].find("checkpoint 99"), std::string::npos) << headless->problems()[0];
  EXPECT_TRUE(headless->finished());
  platform::Message m;
  while (platform::peekMessage(m, nullptr, 0, 0, platform::Peek::Remove)) {
  }
}

struct DiagramSpy : WaveDiagramSink {
  void drawWaveDiagrams(const model::WaveField& waves) override {
    ++calls;
    frequency = waves.wave1.frequency;
  }
  int calls = 0;
  double frequency = 0.0;
};

TEST(RenderEngine, EveryPreparedPassReachesTheDiagramsWhileTheDialogIsUp) {
  Fixture fx(12, 40);
  DiagramSpy spy;
  fx.run.diagrams = &spy;
  platform::postMessage(fx.dialog.window, platform::msg::leftButtonDown, 0, 0);
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(spy.calls, 2) << "the pass and its restart";
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(spy.calls, 2) << "a skipped pass prepares nothing";
  model::WaveField w;
  model::prepareWaves(fx.dialog.controls.values, w);
  EXPECT_EQ(spy.frequency, w.wave1.frequency);
  fx.run.dialog = nullptr;
  fx.renderNewSetting();
  EXPECT_EQ(spy.calls, 2) << "no dialog, no diagrams";
}

TEST(RenderEngine, ShortPreviewIsNeverInterrupted) {
  Fixture fx(12, 15);
  platform::postMessage(fx.dialog.window, platform::msg::leftButtonDown, 0, 0);
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.progress.advanced, 0);
  EXPECT_EQ(fx.dialog.routed, 0);
  platform::Message m;
  while (platform::peekMessage(m, nullptr, 0, 0, platform::Peek::Remove)) {
  }
}

TEST(RenderEngine, PreviewWithoutRowsCompletes) {
  Fixture fx(499, 0);
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.engine->historyTop, 1);
}

std::int32_t decayIn(const SettingsBlock& block) {
  ParameterSet p{};
  unpackRecord(recordOf(block), p);
  return p[wave1Decay];
}

TEST(RenderEngine, HistoryWrapsAndUndoRedoStopAtTheirBounds) {
  Fixture fx(4, 4);
  std::vector<std::int32_t> decayOfPass(251);
  for (int pass = 1; pass <= 250; ++pass) {
    fx.renderNewSetting();
    decayOfPass[pass] = fx.dialog.controls.values[wave1Decay];
  }
  EXPECT_EQ(fx.engine->historyTop, 100);
  EXPECT_EQ(decayIn(fx.engine->history[50]), decayOfPass[200]);
  EXPECT_EQ(decayIn(fx.engine->history[100]), decayOfPass[250]);
  for (int slot = 99; slot >= 50; --slot) {
    fx.engine->undo();
    EXPECT_EQ(fx.engine->historyPos, slot);
  }
  fx.engine->undo();
  EXPECT_EQ(fx.engine->historyPos, 49);
  EXPECT_EQ(decayIn(fx.run.block), decayOfPass[49]);
  EXPECT_TRUE(fx.preview.forceRender);
  EXPECT_TRUE(fx.state->restoringHistory);
  platform::Message m;
  while (platform::peekMessage(m, nullptr, 0, 0, platform::Peek::Remove)) {
  }
}

TEST(RenderEngine, UndoRedoAtTheEndsAndPushAfterUndo) {
  Fixture fx(4, 4);
  for (int pass = 0; pass < 3; ++pass) fx.renderNewSetting();
  ASSERT_EQ(fx.engine->historyTop, 3);
  fx.engine->redo();
  EXPECT_EQ(fx.engine->historyPos, 3) << "redo at the top restores the top again";
  fx.engine->undo();
  fx.engine->undo();
  fx.engine->undo();
  EXPECT_EQ(fx.engine->historyPos, 1) << "undo never goes below slot 1";
  EXPECT_EQ(decayIn(fx.run.block), decayIn(fx.engine->history[1]));
  EXPECT_EQ(fx.dialog.controls.values[wave1Decay], decayIn(fx.engine->history[1])) << "controls show it";

  // The pass that renders the restored setting is not pushed; the next one cuts the redo branch.
  fx.preview.forceRender = false;
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.engine->historyTop, 3);
  EXPECT_FALSE(fx.state->restoringHistory);
  fx.renderNewSetting();
  EXPECT_EQ(fx.engine->historyPos, 2);
  EXPECT_EQ(fx.engine->historyTop, 2);
  platform::Message m;
  while (platform::peekMessage(m, nullptr, 0, 0, platform::Peek::Remove)) {
  }
}

TEST(RenderEngine, UndoBeforeAnyPassChangesNothing) {
  Fixture fx(4, 4);
  const SettingsBlock before = fx.run.block;
  fx.engine->undo();
  fx.engine->redo();
  EXPECT_EQ(fx.engine->historyPos, 0);
  EXPECT_EQ(fx.run.block.bytes, before.bytes);
  EXPECT_FALSE(fx.state->restoringHistory);
}

TEST(RenderEngine, FinalPassUsesTheRecordAndTheHostBuffers) {
  const model::testing::TestImage src = model::testing::syntheticImage(40, 70, 4);
  model::testing::TestImage out = src, expected = src;
  host::FilterRecord h{};
  h.imageSize = {70, 40};
  h.inData = const_cast<std::uint8_t*>(src.pixels.data());
  h.outData = out.pixels.data();
  h.inRowBytes = src.rowBytes;
  h.outRowBytes = 12345;  // never read
  FilterRun run;
  run.host = &h;
  run.channelCount = 4;
  const ParameterSet p = model::testing::rippleSetting();
  packParameters(p, recordOf(run.block));
  EngineModuleState state;
  RenderEngine engine(run, state);
  ASSERT_EQ(engine.renderPass(), 0);
  auto m = std::make_unique<model::RippleModel>();
  model::PassFrame f = model::testing::frameFor(p, src, expected);
  ASSERT_TRUE(model::testing::renderDirect(*m, f));
  EXPECT_EQ(out.pixels, expected.pixels);
}

int hostCalls = 0;
host::Boolean countAbort() { return ++hostCalls, 0; }
void countProgress(std::int32_t, std::int32_t) { ++hostCalls; }

TEST(RenderEngine, AModelThatCannotPrepareIsMinus108) {
  // Final pass: the host is never called and its output stays as it was.
  const model::testing::TestImage src = model::testing::syntheticImage(20, 70, 3);
  std::vector<std::uint8_t> out(src.pixels.size(), 0x5A);
  host::FilterRecord h{};
  h.abortProc = countAbort;
  h.progressProc = countProgress;
  h.imageSize = {70, 20};
  h.inData = const_cast<std::uint8_t*>(src.pixels.data());
  h.outData = out.data();
  h.inRowBytes = src.rowBytes;
  FilterRun run;
  run.host = &h;
  run.channelCount = 3;
  packParameters(model::testing::rippleSetting(), recordOf(run.block));
  EngineModuleState state;
  {
    RenderEngine engine(run, state);
    test::RowCacheFailure failure;
    hostCalls = 0;
    EXPECT_EQ(engine.renderPass(), -108);
    EXPECT_EQ(hostCalls, 0);
    EXPECT_EQ(out, std::vector<std::uint8_t>(src.pixels.size(), 0x5A));
  }

  // Preview pass: nothing shown or recorded; the same setting renders once memory is back.
  Fixture fx(12, 40);
  {
    test::RowCacheFailure failure;
    EXPECT_EQ(fx.engine->renderPass(), -108);
  }
  EXPECT_EQ(fx.engine->historyTop, 0);
  EXPECT_EQ(fx.dialog.repaints, 0);
  EXPECT_EQ(fx.preview.out.pixels, fx.preview.src.pixels);
  ASSERT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.engine->historyTop, 1) << "the failed pass left lastRendered as it was";
}

}  // namespace
}  // namespace ondamere
