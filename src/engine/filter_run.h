// SPDX-License-Identifier: MIT
#pragma once
// One run of the filter: made by the continue call and passed by reference. It holds what the
// host gave (its parameter block, the planes, the preview's scale, the module), the current
// setting with the preset library that loads and stores it, the result the dialog leaves, and
// the parts that register while they exist, each of which may be null: the engine, the preview
// window, the progress indicator, the open dialog and its waveform diagrams.
#include <array>
#include <cstdint>

#include "host/host_types.h"
#include "presets/preset_library.h"
#include "presets/settings_block.h"

namespace ondamere {

class RenderEngine;
class PreviewBuffers;
class ProgressSink;
class DialogSide;
class WaveDiagramSink;
namespace host {
struct FilterRecord;
}
namespace platform {
struct Module;
}

// The host's picture as the preview reduces it: interleaved planes, and the selection's mask.
struct HostPicture {
  std::int32_t width = 0, height = 0;
  const std::uint8_t* pixels = nullptr;
  std::int32_t rowBytes = 0;
  bool haveMask = false;
  const std::uint8_t* mask = nullptr;
  std::int32_t maskRowBytes = 0;
};

using Rgb = std::array<std::uint8_t, 3>;

struct FilterRun {
  // What the dialog reads of the host's block, read from it when asked (the run must have a host).
  HostPicture hostPicture() const;
  Rgb hostColour(bool foreground) const;
  // The host's colour picker through its colour services, starting at `colour`: true with the
  // chosen colour; false, `colour` unchanged, without a host, services or a choice.
  bool pickHostColour(Rgb& colour) const;
  bool hasHostColourService() const;

  host::FilterRecord* host = nullptr;
  std::int32_t channelCount = 0;
  float previewScale = 1.0f;
  platform::Module* module = nullptr;
  SettingsBlock block;
  PresetLibrary presets{block};
  host::OSErr result = host::kResultOk;  // what the dialog leaves: OK, cancelled or out of memory

  RenderEngine* engine = nullptr;
  PreviewBuffers* preview = nullptr;
  ProgressSink* progress = nullptr;
  DialogSide* dialog = nullptr;
  WaveDiagramSink* diagrams = nullptr;
};

}  // namespace ondamere
