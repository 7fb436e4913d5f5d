// SPDX-License-Identifier: MIT
#include "ui/control_fields.h"

#include "ui/controls/slider.h"
#include "ui/controls/strip_selector.h"

namespace ondamere {
namespace {
// The knob position a field names; none for a selector's value.
std::int32_t Slider::Knobs::*knobField(ControlField which) {
  switch (which) {
    case ControlField::x: return &Slider::Knobs::x;
    case ControlField::y: return &Slider::Knobs::y;
    case ControlField::x2: return &Slider::Knobs::x2;
    case ControlField::value: return nullptr;
  }
  return nullptr;
}
}  // namespace

Control* ControlFieldsOf::control(ParamIndex parameter) const { return lookup_ ? lookup_(parameter) : nullptr; }

std::int32_t ControlFieldsOf::field(ParamIndex parameter, ControlField which) {
  Control* c = control(parameter);
  const auto knob = knobField(which);
  if (auto* slider = dynamic_cast<Slider*>(c); slider && knob) return slider->knobs().*knob;
  if (auto* selector = dynamic_cast<StripSelector*>(c); selector && !knob) return selector->value();
  return 0;
}

void ControlFieldsOf::setField(ParamIndex parameter, ControlField which, std::int32_t value) {
  Control* c = control(parameter);
  const auto knob = knobField(which);
  if (auto* slider = dynamic_cast<Slider*>(c); slider && knob) {
    Slider::Knobs knobs = slider->knobs();
    knobs.*knob = value;
    slider->placeKnobs(knobs);
  } else if (auto* selector = dynamic_cast<StripSelector*>(c); selector && !knob) {
    selector->movableValue() = value;
  }
}

}  // namespace ondamere
