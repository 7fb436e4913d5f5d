// SPDX-License-Identifier: MIT
// Dialogs of the Windows build: the module's templates and in-memory ones, run by the system's
// dialog manager through one dialog procedure that carries the platform's procedure as context.
// The thunk has the system's calling convention (stdcall on 32-bit) and keeps exceptions out of
// the system's frames: it ends the dialog with -108, and the call that ran the dialog throws the
// exception again in our own frames once the system has returned.
// The outermost modal dialog is played by the script host that our own host attached (played_dialog.h).
// Implements: dialogBox, dialogBoxIndirect, createDialog, endDialog.
#include <exception>
#include <memory>
#include <string>

#include "platform/win32/dialog_template_memory.h"
#include "platform/win32/handles.h"
#include "platform/win32/played_dialog.h"

namespace ondamere::platform {
namespace {

constexpr INT_PTR kFailedResult = -108;

struct DialogContext {
  DialogContext(DialogProc p, LParam l, bool m = false) : proc(p), param(l), modeless(m) {}
  DialogProc proc = nullptr;
  LParam param = 0;
  bool modeless = false;    // then the window owns this context
  bool* adopted = nullptr;  // while a modeless dialog is being made: set when the window took it
  std::exception_ptr failure;
};

INT_PTR CALLBACK thunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* context = reinterpret_cast<DialogContext*>(GetWindowLongPtrA(window, DWLP_USER));
  if (message == WM_INITDIALOG) {
    context = reinterpret_cast<DialogContext*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
    lParam = context->param;
    if (context->adopted) *context->adopted = true;
  }
  if (!context) return FALSE;  // messages before the dialog initialises
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, DWLP_USER, 0);
    if (context->modeless) {
      delete context;
      return FALSE;
    }
  }
  if (context->failure) return FALSE;
  try {
    return context->proc(windowOf(window), message, wParam, lParam);
  } catch (...) {
    context->failure = std::current_exception();
    EndDialog(window, kFailedResult);
    return TRUE;
  }
}

// While our modal dialogs run, a key that neither the dialog manager nor the focused control takes
// (a button has the focus, say) goes to the dialog, as the portable backend delivers it: a message
// filter of the dialogs' loops, the one place a modal dialog lets the program see its keys first.
bool dialogManagerKey(WPARAM key) {
  return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || (key >= VK_LEFT && key <= VK_DOWN);
}

LRESULT CALLBACK keyFilter(int code, WPARAM wParam, LPARAM lParam) {
  auto* m = reinterpret_cast<MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && m && m->message == WM_KEYDOWN && !dialogManagerKey(m->wParam)) {
    HWND dialog = GetAncestor(m->hwnd, GA_ROOT);
    const LRESULT wants = SendMessageA(m->hwnd, WM_GETDLGCODE, m->wParam, LPARAM(m));
    if (dialog && dialog != m->hwnd && GetWindowLongPtrA(dialog, DWLP_DLGPROC) == LONG_PTR(&thunk) &&
        !(wants & (DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTMESSAGE))) {
      SendMessageA(dialog, WM_KEYDOWN, m->wParam, m->lParam);
      return TRUE;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The filter for as long as the outermost of our modal dialogs runs.
class KeyFilter {
 public:
  KeyFilter() {
    if (depth_++ == 0) hook_ = SetWindowsHookExA(WH_MSGFILTER, keyFilter, nullptr, GetCurrentThreadId());
  }
  ~KeyFilter() {
    if (--depth_ == 0 && hook_) UnhookWindowsHookEx(hook_);
  }
  KeyFilter(const KeyFilter&) = delete;
  KeyFilter& operator=(const KeyFilter&) = delete;

 private:
  static inline thread_local int depth_ = 0;
  static inline thread_local HHOOK hook_ = nullptr;
};

std::intptr_t finish(INT_PTR result, const DialogContext& context) {
  if (context.failure) std::rethrow_exception(context.failure);
  return result;
}

}  // namespace

std::intptr_t dialogBox(Module* module, std::string_view templateName, Window* owner, DialogProc proc, LParam param) {
  const PlayedDialog played;
  const KeyFilter keys;
  DialogContext context(proc, param);
  const std::string name(templateName);
  return finish(DialogBoxParamA(hinstance(module), name.c_str(), hwnd(owner), thunk, LPARAM(&context)), context);
}

std::intptr_t dialogBoxIndirect(Module* module, const DialogTemplate& dialog, Window* owner, DialogProc proc,
                                LParam param) {
  const PlayedDialog played;
  const KeyFilter keys;
  DialogContext context(proc, param);
  const std::vector<std::uint16_t> memory = inMemoryTemplate(dialog);
  return finish(DialogBoxIndirectParamA(hinstance(module), reinterpret_cast<LPCDLGTEMPLATEA>(memory.data()),
                                        hwnd(owner), thunk, LPARAM(&context)),
                context);
}

Window* createDialog(Module* module, const DialogTemplate& dialog, Window* owner, DialogProc proc, LParam param) {
  // The window owns the context from WM_INITDIALOG on and deletes it when it is destroyed.
  auto context = std::make_unique<DialogContext>(proc, param, true);
  bool adopted = false;
  context->adopted = &adopted;
  const std::vector<std::uint16_t> memory = inMemoryTemplate(dialog);
  HWND window = CreateDialogIndirectParamA(hinstance(module), reinterpret_cast<LPCDLGTEMPLATEA>(memory.data()),
                                           hwnd(owner), thunk, LPARAM(context.get()));
  if (adopted) {
    if (window) context->adopted = nullptr;
    context.release();
  }
  if (window) ShowWindow(window, SW_SHOW);
  return windowOf(window);
}

void endDialog(Window* dialog, std::intptr_t result) { EndDialog(hwnd(dialog), result); }

}  // namespace ondamere::platform
