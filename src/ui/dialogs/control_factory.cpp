// SPDX-License-Identifier: MIT
#include "ui/dialogs/control_factory.h"

#include "ui/controls/preview_window.h"
#include "ui/controls/bitmap_button.h"
#include "ui/controls/colour_selector.h"
#include "ui/controls/diagram_box.h"
#include "ui/controls/link_label.h"
#include "ui/controls/slider.h"
#include "ui/controls/strip_selector.h"
#include "ui/dialog_geometry.h"

namespace ondamere {
namespace {
// The preview's drawing-time meter, (24, 528, 30, 15).
const platform::Rect kMeter{24, 528, 54, 543};
}  // namespace

Control* createRow(UiSurface& surface, const ControlRow& row, std::string_view linkText) {
  const platform::Rect extent = rectFromSize(row.x, row.y, row.width, row.height);
  switch (row.kind) {
    case RowClass::Slider:
      return new Slider(surface, row.image, extent, row.flags, sliderOffset(row.valueDx, row.valueDy), row.label,
                        sliderOffset(row.labelDx, row.labelDy), row.status, row.command);
    case RowClass::DiagramBox:
      return new DiagramBox(surface, extent, row.status);
    case RowClass::BitmapButton:
      return new BitmapButton(surface, extent, row.image, row.image, row.command, row.status);
    case RowClass::LinkLabel:
      return new LinkLabel(surface, {row.x, row.y}, linkText, row.command, row.status);
    case RowClass::Preview:
      return new PreviewWindow(surface, {row.x, row.y, row.x + row.width, row.y + row.height}, kMeter, row.command);
    case RowClass::StripSelector:
      // The selector reads its extent as (x, y, width, height).
      return new StripSelector(surface, {row.x, row.y, row.width, row.height}, row.image,
                               sliderOffset(row.labelDx, row.labelDy), row.label, 0, row.maximumArgument, row.status,
                               row.command, row.flags);
    case RowClass::ColourSelector:
      return new ColourSelector(surface, extent, row.command, row.status);
  }
  return nullptr;
}

Control* makeBitmapButton(UiSurface& surface, platform::Point at, std::uint32_t image, std::string_view statusText,
                          std::int32_t command) {
  return new BitmapButton(surface, rectFromSize(at.x, at.y, 0, 0), image, image, command, statusText);
}

}  // namespace ondamere
