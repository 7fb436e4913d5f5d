// SPDX-License-Identifier: MIT
#pragma once
// The drawing resources of one run of a dialog: the paint cycle over the paper background, the
// composition image, and the routing of mouse messages to the surface's controls.
//
// Made before the dialog window exists, destroyed after it closed; destruction destroys the
// controls. With a library it is the library's `ui` while it lives (what the render engine sees of
// the dialog), and it records the module's folder as "PluginsDir".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialog_side.h"
#include "platform/geometry.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "presets/parameter_controls.h"
#include "ui/ui_surface.h"

namespace ondamere {

// The folder part of a module path: cut after the last backslash (which stays), or after the last
// slash on a system whose paths use slashes; a path without either stays whole.
std::string pluginsDirectory(std::string_view modulePath);

class UiContext : public DialogSide, public ParameterControls {
 public:
  UiContext(UiSurface& surface, platform::Module* instance, FilterRun* run);
  ~UiContext() override;
  UiContext(const UiContext&) = delete;
  UiContext& operator=(const UiContext&) = delete;

  // Once when the dialog initialises: fonts, hand cursor, status line (null: none), composition
  // image and paper tile. The main dialog passes 117, 120 and (62, 528, 300, 542).
  void setUp(platform::Window* window, std::uint32_t backgroundId, std::uint32_t cursorId,
             const platform::Rect* statusRect);
  // The composition image of the window's size, in surface->composeDC.
  void createCompose(platform::Window* window);

  // The paint cycle: beginPaint (after a 50 ms pause) returns the surface's paintDC; paintAll tiles
  // the paper over the update area and paints every visible control; endPaint gives the canvas back.
  platform::Canvas* beginPaint();
  void paintAll();
  void endPaint();

  // Offers a mouse message (512 to 521) to the enabled controls in creation order until one
  // consumes it; true when one did. Anything else, or a surface without controls, is not routed.
  bool routeMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                  platform::LParam lParam) override;

  // What the render engine and the record codec use.
  platform::Window* dialogWindow() override { return surface->window; }
  void repaintPreview(PreviewBuffers& preview) override;
  ParameterControls* parameterControls() override { return this; }
  bool commandOnlyRenders(platform::WParam command) override;
  std::int32_t getValue(int index) override;
  void setValue(int index, std::int32_t value) override;

  std::int32_t presetIndex = 0;
  UiSurface* surface = nullptr;
  platform::PaintRecord paintRecord;
  platform::Rect clientRect;
  platform::Image* composeImage = nullptr;

 private:
  void releaseCompose();

  struct OuterPaint {
    platform::Canvas* canvas;
    platform::PaintRecord record;
  };
  std::vector<OuterPaint> outerPaints_;  // paints this one is nested in, innermost last
};

}  // namespace ondamere
