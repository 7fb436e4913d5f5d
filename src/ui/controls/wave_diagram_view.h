// SPDX-License-Identifier: MIT
#pragma once
// The dialog side of the waveform diagrams: a control without input that the engine tells, after
// preparing each pass, to draw the diagrams (WaveDiagramSink). Each diagram is drawn into an image
// of its own only when its shaping values changed, copied to the screen then and on every paint;
// a new view (a new dialog) draws both on its first pass.
#include <array>
#include <optional>

#include "engine/dialog_side.h"
#include "model/wave_diagrams.h"
#include "platform/geometry.h"
#include "platform/graphics.h"
#include "ui/control.h"

namespace ondamere {

inline constexpr platform::Point kWave1DiagramAt{540, 256};
inline constexpr platform::Point kWave2DiagramAt{661, 256};

class WaveDiagramView : public Control, public WaveDiagramSink {
 public:
  // Registers itself as the library's waveDiagrams while it exists.
  explicit WaveDiagramView(UiSurface& surface, platform::Point wave1At = kWave1DiagramAt,
                           platform::Point wave2At = kWave2DiagramAt);
  ~WaveDiagramView() override;

  std::int32_t handleMouse(platform::Window*, std::uint32_t, platform::WParam, platform::LParam) override { return 0; }
  void paint(platform::Canvas* dc) override;
  void drawWaveDiagrams(const model::WaveField& waves) override;

 private:
  struct Diagram {
    platform::Point at;
    std::optional<model::DiagramKey> drawn;  // empty until first drawn
    platform::Image* image = nullptr;
    platform::Canvas* dc = nullptr;
  };
  void copyToScreen(const Diagram& diagram, platform::Canvas* dc) const;

  std::array<Diagram, 2> diagrams_;
};

// The four waveshape icons into the canvas of the selectors' shared 104 x 26 image.
void drawShapeIcons(platform::Canvas* dc);

}  // namespace ondamere
