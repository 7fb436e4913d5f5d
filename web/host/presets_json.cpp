// SPDX-License-Identifier: MIT
#include "web/host/presets_json.h"

#include <cstdio>

namespace ondamere::web {
namespace {

void appendString(std::string& out, const std::string& text) {
  out += '"';
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += char(c);
    }
  }
  out += '"';
}

}  // namespace

std::string presetsJson(const std::vector<hosting::CatalogueEntry>& entries) {
  std::string out = "[";
  for (const hosting::CatalogueEntry& e : entries) {
    if (out.size() > 1) out += ',';
    out += "{\"shown\":";
    appendString(out, e.shown);
    out += ",\"name\":";
    appendString(out, e.name);
    out += e.builtIn ? ",\"builtIn\":true" : ",\"builtIn\":false";
    out += e.valid ? ",\"valid\":true,\"record\":\"" : ",\"valid\":false,\"record\":\"";
    for (const std::uint8_t b : e.record) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", b);
      out += hex;
    }
    out += "\"}";
  }
  return out + "]";
}

}  // namespace ondamere::web
