#include "ui/control_fields.h"

#include "ui/controls/slider.h"
#include "ui/controls/strip_selector.h"

namespace ondamere {

std::int32_t* ControlFieldsOf::slot(ParamIndex parameter, ControlField which) {
  Control* control = lookup_ ? lookup_(parameter) : nullptr;
  if (auto* slider = dynamic_cast<Slider*>(control)) {
    switch (which) {
      case ControlField::x: return &slider->movableKnobs().x;
      case ControlField::y: return &slider->movableKnobs().y;
      case ControlField::x2: return &slider->movableKnobs().x2;
      case ControlField::value: return nullptr;
    }
  }
  if (auto* selector = dynamic_cast<StripSelector*>(control))
    return which == ControlField::value ? &selector->movableValue() : nullptr;
  return nullptr;
}

std::int32_t ControlFieldsOf::field(ParamIndex parameter, ControlField which) {
  const std::int32_t* s = slot(parameter, which);
  return s ? *s : 0;
}

void ControlFieldsOf::setField(ParamIndex parameter, ControlField which, std::int32_t value) {
  if (std::int32_t* s = slot(parameter, which)) *s = value;
}

}  // namespace ondamere
