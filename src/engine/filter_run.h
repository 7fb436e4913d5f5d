#pragma once
// One run of the filter: made by the continue call and passed by reference. It holds what the
// host gave (its parameter block, the planes, the preview's scale, the module), the current
// setting with the preset library that loads and stores it, the result the dialog leaves, and
// the parts that register while they exist, each of which may be null: the engine, the preview
// window, the progress indicator, the open dialog and its waveform diagrams.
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

struct FilterRun {
  host::FilterRecord* host = nullptr;  // its colour services serve the colour selector's pick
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
