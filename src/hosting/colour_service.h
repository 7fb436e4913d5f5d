// SPDX-License-Identifier: MIT
#pragma once
// The colour services that our hosts give a plug-in: choosing a colour is answered by the
// platform's colour chooser (a headless script answers it). Only RGB choices in a request of this
// word size's length are served (-50 otherwise); a cancel gives -128.
#include "host/color_services.h"
#include "host/host_types.h"

namespace ondamere::hosting {

host::OSErr ONDAMERE_HOST_CALL serveColourRequest(host::ColorServicesInfo* info);

}  // namespace ondamere::hosting
