// SPDX-License-Identifier: MIT
#pragma once
// Drives a plug-in's entry through the host protocol with our own parameter block and
// procedures, as an image editor does: parameters (when the user chose the filter from the menu,
// not when it is repeated), prepare, start, continue while the plug-in asks for data, finish.
// The plug-in's requests for rectangles and planes are honoured.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "host/host_types.h"
#include "host/own_host.h"
#include "host/plugin_entry.h"
#include "hosting/image.h"

namespace ondamere::hosting {

using Rgb = std::array<std::uint8_t, 3>;

struct FilterJob {
  const Image* source = nullptr;  // RGB or RGBA (the alpha plane is the layer's transparency)
  const Image* mask = nullptr;    // one channel of the same size, 255 fully selected; or none
  Rgb foreground{0, 0, 0};
  Rgb background{255, 255, 255};
  std::function<bool()> shouldAbort;                        // the host's abortProc
  std::function<void(std::int32_t, std::int32_t)> progress;  // the host's progressProc
  bool askParameters = false;  // the parameters selector first, as from the filter menu: the dialog
  std::intptr_t parentWindow = 0;  // the host's window for the dialog (PlatformData.hwnd); 0 for none
  host::HostProc hostProc = nullptr;  // our host's procedure; none: ownHostProcedure() (own_host_procedure.h)
  host::OSType hostSignature = host::kOwnHostSignature;  // another host's, for tests that play one
};

struct FilterOutcome {
  host::OSErr result = host::kResultOk;  // the plug-in's answer; kResultOk when it finished
  bool badRequest = false;               // the plug-in asked for data outside the image
  Image image;                           // the filtered picture, when result is kResultOk
  double continueSeconds = 0;            // time spent in the plug-in's continue calls
};

FilterOutcome runFilter(host::PluginEntry entry, const FilterJob& job);

// A plug-in's failing result in words: "the plug-in ran out of memory (result -108)".
std::string describeResult(host::OSErr result);

}  // namespace ondamere::hosting
