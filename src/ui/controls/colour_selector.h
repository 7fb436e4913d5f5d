// SPDX-License-Identifier: MIT
#pragma once
// The colour selector: a swatch that edits the background colour and, in its transparent mode,
// the switch to transparency. A left click opens a popup of four choices: the host's foreground
// colour, its background colour, a colour from the host's picker, and transparency (only for
// images with four channels; three-channel images show "NA" there).
//
// The value keeps the choice: red, green and blue in bits 0 to 23, the mode in bits 24 and 25.
// A stored foreground or background choice shows the host's current colour when it is set again.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/filter_run.h"
#include "platform/geometry.h"
#include "ui/control.h"
#include "ui/popup_panel.h"

namespace ondamere {

struct SwatchColour {
  std::uint8_t red = 0, green = 0, blue = 0;
  std::uint8_t opacity = 255;  // 0: transparent
};

class ColourSelector : public Control, private PopupContents {
 public:
  enum Mode : std::uint8_t { foreground = 0, background = 1, picked = 2, transparent = 3 };
  static constexpr SwatchColour kPaper{227, 217, 203, 255};

  // `rect` is the swatch, (569, 12, 579, 22) in the main dialog.
  ColourSelector(UiSurface& surface, platform::Rect rect, std::int32_t command, std::string_view statusText);

  std::int32_t handleMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) override;
  void paint(platform::Canvas* dc) override;
  std::int32_t getValue() override;
  void setValue(std::int32_t a) override;

  // Sets the effective colour from choice m (0 to 3, as Mode) and returns true; any other m
  // changes nothing. Transparency on an image without four channels counts as the picked colour.
  bool applyMode(std::int32_t m);
  // The swatch `rect` moved by (dx, dy), with `text` (or none) at (dx, dy): the colour, a
  // checkerboard for a transparent one, or "NA" when the image has no transparency.
  void drawSwatch(platform::Canvas* dc, const platform::Rect& rect, SwatchColour value, std::int32_t dx,
                  std::int32_t dy, const char* text);

  // The colour shown: opacity 0 when transparent.
  SwatchColour colour() const { return colour_; }

 private:
  std::int32_t channelCount() const;
  SwatchColour hostColour(bool foreground) const;
  void choose();
  std::optional<Rgb> pickColour();
  void paintPanel(platform::Canvas* dc) override;
  std::int32_t resultOfRelease(platform::LParam lParam) override;

  SwatchColour colour_ = kPaper;
  Mode mode_ = picked;
  SwatchColour pickedColour_ = kPaper;  // the last colour from the picker or from a value; opacity unused
  platform::Rect swatch_;
};

}  // namespace ondamere
