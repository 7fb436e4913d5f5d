// SPDX-License-Identifier: MIT
#include "platform/win32/dialog_template_memory.h"

#include <string_view>

namespace ondamere::platform {
namespace {

class Words {
 public:
  void word(std::uint16_t w) { words_.push_back(w); }
  void dword(std::uint32_t d) {
    word(std::uint16_t(d));
    word(std::uint16_t(d >> 16));
  }
  void text(std::string_view s) {
    for (char c : s) word(static_cast<unsigned char>(c));
    word(0);
  }
  void alignToDword() {
    if (words_.size() % 2) word(0);
  }
  std::vector<std::uint16_t> take() { return std::move(words_); }

 private:
  std::vector<std::uint16_t> words_;
};

}  // namespace

std::vector<std::uint16_t> inMemoryTemplate(const DialogTemplate& dialog) {
  Words out;
  const bool font = !dialog.fontFace.empty();
  out.dword(dialog.style | (font ? style::setFont : 0));
  out.dword(dialog.extendedStyle);
  out.word(std::uint16_t(dialog.items.size()));
  for (std::int16_t v : {dialog.x, dialog.y, dialog.width, dialog.height}) out.word(std::uint16_t(v));
  out.word(0);  // no menu
  out.word(0);  // the dialog class
  out.text(dialog.title);
  if (font) {
    out.word(dialog.fontSize);
    out.text(dialog.fontFace);
  }
  for (const DialogItem& item : dialog.items) {
    out.alignToDword();
    out.dword(item.style | style::child);
    out.dword(0);
    for (std::int16_t v : {item.x, item.y, item.width, item.height}) out.word(std::uint16_t(v));
    out.word(item.id);
    out.text(item.className);
    out.text(item.text);
    out.word(0);  // no creation data
  }
  return out.take();
}

}  // namespace ondamere::platform
