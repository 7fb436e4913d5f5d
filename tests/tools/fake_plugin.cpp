// SPDX-License-Identifier: MIT
// A stand-in plug-in module for the command's failure paths. FAKE_PLUGIN says what it does in
// continue: "fail:N" answers N, "interrupt" raises SIGINT and then stops when abortProc says so,
// anything else inverts the colour planes.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/filter_record.h"
#include "host/plugin_entry.h"

using ondamere::host::FilterRecord;
using ondamere::host::Rect;

extern "C" ONDAMERE_EXPORT void ENTRYPOINT(std::int16_t selector, void* block, std::intptr_t*, std::int16_t* result) {
  auto& r = *static_cast<FilterRecord*>(block);
  const char* mode = std::getenv("FAKE_PLUGIN");
  std::string what = mode ? mode : "";
  *result = 0;
  if (selector == 3) {
    r.inRect = r.outRect = Rect{0, 0, r.imageSize.v, r.imageSize.h};
    r.inLoPlane = r.outLoPlane = 0;
    r.inHiPlane = r.outHiPlane = 2;
  } else if (selector == 4) {
    if (what.rfind("fail:", 0) == 0) {
      *result = static_cast<std::int16_t>(std::atoi(what.c_str() + 5));
      return;
    }
    if (what == "interrupt") {
      std::raise(SIGINT);
      if (r.abortProc()) {
        *result = -128;
        return;
      }
    }
    for (int y = 0; y < r.imageSize.v; ++y) {
      auto* in = static_cast<const std::uint8_t*>(r.inData) + y * r.inRowBytes;
      auto* out = static_cast<std::uint8_t*>(r.outData) + y * r.outRowBytes;
      for (int i = 0; i < 3 * r.imageSize.h; ++i) out[i] = static_cast<std::uint8_t>(255 - in[i]);
    }
    r.inRect = r.outRect = Rect{0, 0, 0, 0};
  }
}
