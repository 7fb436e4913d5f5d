// SPDX-License-Identifier: MIT
#pragma once
// The dialog's parameter controls as the record codec sees them: control i edits parameter i.
// The main dialog's UI context provides one; without a dialog there is none.
#include <cstdint>

namespace ondamere {

class ParameterControls {
 public:
  virtual ~ParameterControls() = default;
  virtual std::int32_t getValue(int index) = 0;
  // The control limits the value to its own range and does not repaint.
  virtual void setValue(int index, std::int32_t value) = 0;
};

}  // namespace ondamere
