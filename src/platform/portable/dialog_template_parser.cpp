// SPDX-License-Identifier: MIT
#include "platform/portable/dialog_template_parser.h"

#include <cctype>
#include <charconv>
#include <map>
#include <strings.h>
#include <vector>

namespace ondamere::platform {
namespace {

const std::map<std::string, std::uint32_t, bool (*)(const std::string&, const std::string&)>& styleNames() {
  static const std::map<std::string, std::uint32_t, bool (*)(const std::string&, const std::string&)> names(
      {
          {"WS_POPUP", style::popup},
          {"WS_CHILD", style::child},
          {"WS_VISIBLE", style::visible},
          {"WS_DISABLED", style::disabled},
          {"WS_CAPTION", style::caption},
          {"WS_BORDER", style::border},
          {"WS_VSCROLL", style::verticalScroll},
          {"WS_SYSMENU", style::systemMenu},
          {"WS_TABSTOP", style::tabStop},
          {"WS_GROUP", 0x00020000},
          {"DS_MODALFRAME", style::modalFrame},
          {"DS_SETFONT", style::setFont},
          {"DS_CENTER", style::center},
          {"DS_3DLOOK", 0x0004},
          {"DS_FIXEDSYS", 0x0008},
          {"DS_SHELLFONT", 0x0048},
          {"CBS_SIMPLE", style::comboSimple},
          {"CBS_DROPDOWN", style::comboDropDown},
          {"CBS_DROPDOWNLIST", style::comboDropDownList},
          {"CBS_SORT", style::comboSort},
          {"CBS_AUTOHSCROLL", 0x0040},
          {"CBS_HASSTRINGS", 0x0200},
          {"BS_PUSHBUTTON", style::pushButton},
          {"BS_DEFPUSHBUTTON", style::defaultPushButton},
          {"SS_LEFT", 0},
          {"ES_LEFT", 0},
          {"ES_AUTOHSCROLL", 0x0080},
      },
      [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; });
  return names;
}

struct Token {
  enum Kind { Word, Number, String, Comma, Bar, End } kind = End;
  std::string text;
  std::int64_t number = 0;
  int line = 0;
};

bool same(const Token& t, const char* word) { return t.kind == Token::Word && ::strcasecmp(t.text.c_str(), word) == 0; }

class Parser {
 public:
  explicit Parser(std::string_view text) { tokenize(text); }

  std::optional<DialogTemplate> parse(std::string* error) {
    DialogTemplate dialog;
    bool ok = header(dialog) && options(dialog) && items(dialog);
    if (!ok && error) *error = "line " + std::to_string(peek().line) + ": " + problem_;
    if (!ok) return std::nullopt;
    return dialog;
  }

 private:
  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  std::string problem_;

  void tokenize(std::string_view s) {
    int line = 1;
    std::size_t i = 0;
    bool lineStart = true;
    while (i < s.size()) {
      const char c = s[i];
      if (c == '\n') {
        ++line;
        ++i;
        lineStart = true;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++i;
        continue;
      }
      if ((lineStart && c == '#') || (c == '/' && i + 1 < s.size() && s[i + 1] == '/')) {
        while (i < s.size() && s[i] != '\n') ++i;
        continue;
      }
      lineStart = false;
      Token t;
      t.line = line;
      if (c == ',' || c == '|') {
        t.kind = c == ',' ? Token::Comma : Token::Bar;
        ++i;
      } else if (c == '"') {
        t.kind = Token::String;
        for (++i; i < s.size(); ++i) {
          if (s[i] == '"') {
            if (i + 1 < s.size() && s[i + 1] == '"') {
              t.text += '"';
              ++i;
              continue;
            }
            ++i;
            break;
          }
          if (s[i] == '\n') ++line;
          t.text += s[i];
        }
      } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
        t.kind = Token::Number;
        const std::size_t start = i++;
        while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i]))) ++i;
        std::string_view digits = s.substr(start, i - start);
        const bool negative = digits.front() == '-';
        if (negative) digits.remove_prefix(1);
        int base = 10;
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
          base = 16;
          digits.remove_prefix(2);
        }
        if (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l')) digits.remove_suffix(1);
        std::uint64_t value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
        if (ec != std::errc() || end != digits.data() + digits.size() || value > 0xFFFFFFFFull) {
          t.kind = Token::Word;  // reported where a number was expected
          t.text = std::string(s.substr(start, i - start));
        } else {
          t.number = negative ? -std::int64_t(value) : std::int64_t(value);
        }
      } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '{' || c == '}') {
        t.kind = Token::Word;
        const std::size_t start = i++;
        if (c != '{' && c != '}')
          while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
        t.text = std::string(s.substr(start, i - start));
      } else {
        t.kind = Token::Word;
        t.text = std::string(1, c);
        ++i;
      }
      tokens_.push_back(std::move(t));
    }
    Token end;
    end.line = line;
    tokens_.push_back(end);
  }

  const Token& peek() const { return tokens_[at_]; }
  const Token& next() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }
  bool fail(std::string what) {
    problem_ = std::move(what);
    return false;
  }
  bool comma() {
    if (peek().kind != Token::Comma) return fail("expected a comma");
    next();
    return true;
  }
  bool number(std::int64_t& out) {
    if (peek().kind != Token::Number) return fail("expected a number");
    out = next().number;
    return true;
  }
  bool coordinate(std::int16_t& out) {
    std::int64_t v = 0;
    if (!number(v)) return false;
    if (v < -32768 || v > 32767) return fail("number out of range");
    out = std::int16_t(v);
    return true;
  }
  bool text(std::string& out) {
    if (peek().kind != Token::String) return fail("expected a quoted text");
    out = next().text;
    return true;
  }
  bool styles(std::uint32_t& out) {
    out = 0;
    std::uint32_t removed = 0;
    do {
      bool negate = false;
      if (same(peek(), "NOT")) {
        next();
        negate = true;
      }
      std::uint32_t value = 0;
      const Token& t = next();
      if (t.kind == Token::Number) {
        value = std::uint32_t(t.number);
      } else if (t.kind == Token::Word) {
        auto it = styleNames().find(t.text);
        if (it == styleNames().end()) return fail("unknown style " + t.text);
        value = it->second;
      } else {
        return fail("expected a style");
      }
      (negate ? removed : out) |= value;
    } while (peek().kind == Token::Bar && (next(), true));
    out &= ~removed;
    return true;
  }
  bool rectangle(std::int16_t& x, std::int16_t& y, std::int16_t& w, std::int16_t& h) {
    return coordinate(x) && comma() && coordinate(y) && comma() && coordinate(w) && comma() && coordinate(h);
  }

  bool header(DialogTemplate& d) {
    if (peek().kind != Token::Word && peek().kind != Token::Number) return fail("expected the dialog's name");
    next();
    if (!same(peek(), "DIALOG") && !same(peek(), "DIALOGEX")) return fail("expected DIALOG or DIALOGEX");
    next();
    if (!rectangle(d.x, d.y, d.width, d.height)) return false;
    if (peek().kind == Token::Comma) {  // help identifier of DIALOGEX
      next();
      std::int64_t ignored = 0;
      if (!number(ignored)) return false;
    }
    return true;
  }

  bool options(DialogTemplate& d) {
    bool styled = false;
    for (;;) {
      const Token& t = peek();
      if (same(t, "BEGIN") || same(t, "{")) {
        next();
        if (!styled) d.style = style::popup | style::border | style::systemMenu;
        return true;
      }
      if (same(t, "STYLE")) {
        next();
        if (!styles(d.style)) return false;
        styled = true;
      } else if (same(t, "EXSTYLE")) {
        next();
        if (!styles(d.extendedStyle)) return false;
      } else if (same(t, "CAPTION")) {
        next();
        if (!text(d.title)) return false;
        d.style |= style::caption;
      } else if (same(t, "FONT")) {
        next();
        std::int64_t size = 0;
        if (!number(size) || !comma() || !text(d.fontFace)) return false;
        d.fontSize = std::uint16_t(size);
        d.style |= style::setFont;
        while (peek().kind == Token::Comma) {  // weight, italic, character set
          next();
          std::int64_t ignored = 0;
          if (!number(ignored)) return false;
        }
      } else if (t.kind == Token::End) {
        return fail("expected BEGIN");
      } else {
        return fail("unknown statement " + t.text);
      }
    }
  }

  bool optionalStyle(DialogItem& item) {
    if (peek().kind != Token::Comma) return true;
    next();
    std::uint32_t given = 0;
    if (!styles(given)) return false;
    item.style |= given;
    if (peek().kind == Token::Comma) {  // extended style
      next();
      std::uint32_t ignored = 0;
      if (!styles(ignored)) return false;
    }
    return true;
  }

  bool itemId(DialogItem& item) {
    std::int64_t id = 0;
    if (!number(id)) return false;
    item.id = std::uint16_t(id);
    return true;
  }

  bool items(DialogTemplate& d) {
    for (;;) {
      const Token& t = peek();
      if (same(t, "END") || same(t, "}")) {
        next();
        return true;
      }
      if (t.kind == Token::End) return fail("expected END");
      DialogItem item;
      item.style = style::child | style::visible;
      if (same(t, "CONTROL")) {
        next();
        if (!text(item.text) || !comma() || !itemId(item) || !comma()) return false;
        if (peek().kind == Token::String || peek().kind == Token::Word) {
          item.className = next().text;
        } else {
          return fail("expected a class name");
        }
        std::uint32_t s = 0;
        if (!comma() || !styles(s) || !comma() || !rectangle(item.x, item.y, item.width, item.height)) return false;
        item.style = s | style::child;
        if (peek().kind == Token::Comma) {
          next();
          std::uint32_t ignored = 0;
          if (!styles(ignored)) return false;
        }
      } else if (same(t, "COMBOBOX") || same(t, "EDITTEXT")) {
        const bool combo = same(t, "COMBOBOX");
        next();
        item.className = combo ? "COMBOBOX" : "EDIT";
        item.style |= style::tabStop | (combo ? 0 : style::border);
        if (!itemId(item) || !comma() || !rectangle(item.x, item.y, item.width, item.height) || !optionalStyle(item))
          return false;
        if (combo && (item.style & 3) == 0) item.style |= style::comboSimple;  // the kind when none is written
      } else if (same(t, "PUSHBUTTON") || same(t, "DEFPUSHBUTTON") || same(t, "LTEXT")) {
        const bool label = same(t, "LTEXT");
        item.className = label ? "STATIC" : "BUTTON";
        item.style |= label ? 0 : (style::tabStop | (same(t, "DEFPUSHBUTTON") ? style::defaultPushButton : 0));
        next();
        if (!text(item.text) || !comma() || !itemId(item) || !comma() ||
            !rectangle(item.x, item.y, item.width, item.height) || !optionalStyle(item))
          return false;
      } else {
        return fail("unknown item " + t.text);
      }
      d.items.push_back(std::move(item));
    }
  }
};

}  // namespace

std::optional<DialogTemplate> parseDialogTemplate(std::string_view text, std::string* error) {
  return Parser(text).parse(error);
}

}  // namespace ondamere::platform
