// SPDX-License-Identifier: MIT
#include "presets/preset_names.h"

#include <algorithm>
#include <cctype>

namespace ondamere {
namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// A single "_" is a space and a double "__" capitalises what follows it; ":" is dropped; after any
// character but a letter, "'", "." or "8" a word starts.
void displayName(std::string& text) {
  for (char& c : text) c = lower(c);
  if (!text.empty()) text[0] = upper(text[0]);
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '_' && text[i + 1] == '_') {
      text.erase(i, 2);
      if (i >= text.size()) break;
      text[i] = text[i] == '_' ? ' ' : upper(text[i]);
    } else if (text[i] == '_') {
      text[i] = ' ';
    }
    const char c = text[i];
    if (c == ':') {
      text.erase(i, 1);  // the character moved into i is not examined
    } else if (!isLetter(c) && c != '\'' && c != '.' && c != '8' && i + 1 < text.size()) {
      text[i + 1] = upper(text[i + 1]);
    }
  }
}

void resourceName(std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = upper(text[i]);
    if (text[i] == ' ' && i + 1 < text.size()) text[i] = '_';
  }
}

void cleanPresetName(std::string& text) {
  if (!text.empty() && (text[0] == kUserMarkPrefix || text[0] == kPresetPrefix || text[0] == kInvalidPrefix))
    text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

void prefixChar(std::string& text, char c) { text.insert(text.begin(), c); }

bool sameValueName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace ondamere
