// SPDX-License-Identifier: MIT
#include "ui/dialogs/main_dialog.h"

#include <cstdio>
#include <string>

#include "engine/filter_run.h"
#include "engine/render_engine.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/system_controls.h"
#include "platform/window.h"
#include "presets/random_settings.h"
#include "ui/commands.h"
#include "ui/control.h"
#include "ui/controls/wave_diagram_view.h"
#include "ui/dialog_geometry.h"
#include "ui/dialogs/control_factory.h"
#include "ui/dialogs/dialog_addresses.h"
#include "ui/dialogs/main_controls.h"
#include "ui/dialogs/main_ui.h"
#include "ui/popup_panel.h"
#include "ui/skin_bitmap.h"

namespace ondamere {
namespace {
using platform::LParam;
using platform::WParam;
using platform::Window;

constexpr std::int32_t kClientWidth = 776;
constexpr std::int32_t kClientHeight = 546;
constexpr platform::Size kSmallestScreen{1000, 740};

MainUi* mainUi = nullptr;

UiSurface& mainSurface() {
  static UiSurface surface;
  return surface;
}

Control& row(int index) { return *mainSurface().controls[std::size_t(index)]; }

std::intptr_t closeDialog(Window* window) {
  platform::endDialog(window, 0);
  mainUi->progress.reset();
  return 1;
}

// The dialog's one reaction to a change: a preview pass (nothing while no preview is registered,
// so that the final pass never runs while the dialog is open).
std::intptr_t render(Window* window) {
  RenderEngine* engine = mainUi->run.engine;
  if (!engine || !mainUi->run.preview) return 0;
  if (engine->renderPass() != host::kResultOk) {
    mainUi->run.result = host::kResultOutOfMemory;
    return closeDialog(window);
  }
  return 0;
}

void repaint(Window* window) { platform::sendMessage(window, platform::msg::paint, 0, 0); }

// The transparency mask check box is shown only in colour mode 3 (transparent).
void showMaskSelector() {
  const bool transparent = subFieldOf(std::uint32_t(row(backgroundColor).getValue()), kColourMode) == 3;
  setEnabled(row(transparencyMask), transparent);
  repaintControl(row(transparencyMask));
}

void warnAboutSmallScreen(Window* window, platform::Size screen) {
  if (screen.width >= kSmallestScreen.width && screen.height >= kSmallestScreen.height) return;
  char text[128];
  std::snprintf(text, sizeof text, "You are using %i x %i screen resolution.\n It is not enough for this filter.",
                int(screen.width), int(screen.height));
  platform::showMessageBox({text, "Warning!", platform::MessageIcon::Warning, window});
}

void setUp(Window* window) {
  UiSurface& s = mainSurface();
  s.paintDC = platform::windowCanvas(window);
  const platform::Size screen = platform::screenSize();
  const platform::Rect frame = platform::windowRect(window);
  const platform::Rect client = platform::clientRect(window);
  warnAboutSmallScreen(window, screen);
  const std::int32_t dw = frame.width() - client.width(), dh = frame.height() - client.height();
  platform::setWindowPos(window, (screen.width - dw - kClientWidth) / 2, (screen.height - dh - kClientHeight) / 2,
                         dw + kClientWidth, dh + kClientHeight, platform::position::noZOrder | platform::position::noRedraw);
  platform::setWindowPos(platform::dialogItem(window, kPresetBoxId), 576, 472, 160, 10,
                         platform::position::noZOrder | platform::position::noRedraw);
  const platform::Rect status{62, 528, 300, 542};
  mainUi->setUp(window, kPaperTileId, kHandCursorId, &status);
  for (const ControlRow& r : kMainControls) {
    Control* c = createRow(s, r, kMakerWebAddress);
    if (r.onCreate == RowSwitch::InputOn) c->inputEnabled = 1;
    if (r.onCreate == RowSwitch::Off) setEnabled(*c, false);
  }
  // The waveform diagrams inside frames 31 and 32, drawn after each prepared pass.
  new WaveDiagramView(s);
  mainUi->progress = std::make_unique<ProgressIndicator>(s, rectFromSize(326, 7, 160, 0), 131);
  fillPresetBox(mainUi->library, s, kPresetBoxId);
  {
    // The selectors hold the shared icon image through the cache.
    SkinBitmap icons(s.instance, s.paintDC, rows::kShapeIcons);
    drawShapeIcons(icons.dc);
  }
  platform::releaseCanvas(window, s.paintDC);
  s.paintDC = nullptr;
  platform::setWindowText(window, kDialogTitle);
}

std::intptr_t onCommand(Window* window, WParam number) {
  RenderEngine* engine = mainUi->run.engine;
  switch (number) {
    case command::ok:
    case command::cancel:
      platform::sendMessage(window, platform::msg::command, number, 0);
      return 0;
    case command::undo:
      if (engine) engine->undo();
      return 0;
    case command::redo:
      if (engine) engine->redo();
      return 0;
    case command::randomAll:
    case command::randomWaves:
    case command::randomLight:
    case command::randomShape1:
    case command::randomShape2:
      drawRandomCommand(std::int32_t(number), mainUi->fields);
      repaint(window);
      return render(window);
    case command::help:  // the help button is switched off; F1 does nothing visible
      return 0;
    case command::link:
      platform::shellOpen(helpPageAddress(mainUi->run.module));
      return 0;
    case command::colour:
      showMaskSelector();
      return render(window);
    default:  // command::render and renderToo from sliders and toggles, shape1 and shape2 from the selectors
      return render(window);
  }
}

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, as the arrow buttons do.
void onKey(Window* window, WParam key) {
  if (!platform::keyHeld(platform::key::control)) return;
  if (key == platform::key::z)
    platform::sendMessage(window, kCommandMessage, platform::keyHeld(platform::key::shift) ? command::redo : command::undo, 0);
  else if (key == platform::key::y)
    platform::sendMessage(window, kCommandMessage, command::redo, 0);
}


std::intptr_t mainDialogProc(Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (mainUi->routeMouse(window, message, wParam, lParam)) return 0;
  switch (message) {
    case platform::msg::initDialog:
      setUp(window);
      return 0;
    case platform::msg::paint:
      mainUi->beginPaint();
      showMaskSelector();
      mainUi->paintAll();
      mainUi->endPaint();
      return 0;
    case platform::msg::setCursor:
      closePopupOnPressBeside(lParam);
      return 0;
    case platform::msg::help:
      platform::sendMessage(window, kCommandMessage, command::help, 0);
      return 0;
    case platform::msg::command: {
      const std::uint16_t id = platform::lowWord(wParam);
      if (id == platform::kIdOk || id == platform::kIdCancel) {
        mainUi->run.result = id == platform::kIdOk ? host::kResultOk : host::kResultCancelled;
        return closeDialog(window);
      }
      if (id != kPresetBoxId) return 0;
      if (platform::highWord(wParam) == platform::kComboSelectionChanged)
        mainUi->library.selectPreset(platform::comboSelection(platform::dialogItem(window, kPresetBoxId)));
      return 1;
    }
    case platform::msg::keyDown:
      onKey(window, wParam);
      return 0;
    case platform::msg::timer:
      if (mainUi->progress) mainUi->progress->progress(-1);
      platform::killTimer(window, kProgressTimer);
      return 0;
    case kCommandMessage:
      return onCommand(window, wParam);
    default:
      return 0;
  }
}

}  // namespace

std::intptr_t runMainDialog(FilterRun& run, Window* owner) {
  MainUi context(mainSurface(), run.module, run);
  mainUi = &context;
  const std::intptr_t result = platform::dialogBox(run.module, "main", owner, mainDialogProc, 0);
  mainUi = nullptr;
  return result;
}

}  // namespace ondamere
