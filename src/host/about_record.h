// SPDX-License-Identifier: MIT
#pragma once
// The block of the about selector (natural alignment). Only platformData is read.
#include <cstdint>

#include "host/host_types.h"

namespace ondamere::host {

struct AboutRecord {
  PlatformData* platformData;
  void* sSPBasic;
  void* plugInRef;
  char reserved[244];
};

}  // namespace ondamere::host
