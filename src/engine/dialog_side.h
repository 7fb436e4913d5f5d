#pragma once
// What the render engine needs of the open editing dialog, and nothing more. The main dialog's
// UI context and its progress indicator implement these; tests use small doubles.
#include <cstdint>

#include "platform/window.h"

namespace ondamere {

class ParameterControls;
class PreviewWindow;

class DialogSide {
 public:
  virtual ~DialogSide() = default;
  virtual platform::Window* dialogWindow() = 0;
  // Offers a mouse message to the controls; true when one consumed it.
  virtual bool routeMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                          platform::LParam lParam) = 0;
  virtual void repaintPreview(PreviewWindow& preview) = 0;
  // The controls that edit the parameters; null when there are none.
  virtual ParameterControls* parameterControls() = 0;
};

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // Advances the bar by one step of `total`; -1 erases it.
  virtual void progress(std::int32_t total) = 0;
};

}  // namespace ondamere
