// SPDX-License-Identifier: MIT
#pragma once
// The random generators' view of a dialog's controls: each parameter's control, found through a
// lookup (the main dialog's control i edits parameter i), with its knob positions (kept on the
// track; every draw lies inside it) and a selector's value (written as it is, without limits).
// A parameter without a control of the right kind reads 0 and ignores writes.
#include <functional>

#include "presets/random_settings.h"
#include "ui/control.h"

namespace ondamere {

class ControlFieldsOf : public ControlFields {
 public:
  using Lookup = std::function<Control*(ParamIndex)>;
  explicit ControlFieldsOf(Lookup lookup) : lookup_(std::move(lookup)) {}

  std::int32_t field(ParamIndex parameter, ControlField which) override;
  void setField(ParamIndex parameter, ControlField which, std::int32_t value) override;

 private:
  Control* control(ParamIndex parameter) const;
  Lookup lookup_;
};

}  // namespace ondamere
