// SPDX-License-Identifier: MIT
#pragma once
// The contact sheet of the skin: every piece as the dialog draws it and magnified, with the hand
// cursor, to look at before committing new artwork.
#include <vector>

#include "platform/portable/graphics_types.h"
#include "shapes.h"

namespace ondamere::skin {

struct Piece {
  int id;
  const char* caption;
  platform::Image image;
};


platform::Image contactSheet(const std::vector<Piece>& pieces, const platform::Image& paper, const Layer& cursor);

}  // namespace ondamere::skin
