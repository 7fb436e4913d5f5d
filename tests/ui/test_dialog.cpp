// SPDX-License-Identifier: MIT
#include "test_dialog.h"

#include "platform/dialog_template.h"
#include "platform/module.h"
#include "ui/control.h"

namespace ondamere::test {
namespace {
using platform::LParam;
using platform::WParam;
using platform::Window;

struct Running {
  UiContext* ui;
  const TestDialog* dialog;
};
Running* running = nullptr;

std::intptr_t testDialogProc(Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  UiContext& ui = *running->ui;
  const TestDialog& d = *running->dialog;
  if (ui.routeMouse(window, message, wParam, lParam)) return 0;
  switch (message) {
    case platform::msg::initDialog: {
      platform::setWindowPos(window, 0, 0, d.width, d.height, platform::position::noMove);
      UiSurface& s = *ui.surface;
      s.paintDC = platform::windowCanvas(window);  // images compatible with the window
      ui.setUp(window, 117, 120, &d.status);
      if (d.createControls) d.createControls(s);
      platform::releaseCanvas(window, s.paintDC);
      s.paintDC = nullptr;
      platform::setWindowText(window, d.title);
      return 0;
    }
    case platform::msg::paint:
      ui.beginPaint();
      ui.paintAll();
      ui.endPaint();
      return 0;
    case platform::msg::command:
      if (platform::lowWord(wParam) == platform::kIdOk || platform::lowWord(wParam) == platform::kIdCancel) {
        if (d.closing) d.closing();
        platform::endDialog(window, platform::lowWord(wParam));
      }
      return 1;
    default:
      return d.handle ? d.handle(window, message, wParam, lParam) : 0;
  }
}

}  // namespace

std::intptr_t runTestDialog(UiContext& ui, const TestDialog& dialog) {
  Running run{&ui, &dialog};
  Running* outer = running;
  running = &run;
  platform::DialogTemplate t;
  t.style = platform::style::popup | platform::style::caption | platform::style::modalFrame;
  t.width = dialog.width * 4 / 6;  // dialog units of the default font
  t.height = dialog.height * 8 / 13;
  const std::intptr_t result = platform::dialogBoxIndirect(platform::thisModule(), t, nullptr, testDialogProc, 0);
  running = outer;
  return result;
}

}  // namespace ondamere::test
