// SPDX-License-Identifier: MIT
#pragma once
// Reduction of a large argument by pi / 2 with the bits of 2 / pi held as whole numbers: exact for
// every finite double.
namespace ondamere::math {

struct Reduced {
  double hi, lo;  // x - n pi / 2, |hi| <= pi / 4
  int quadrant;   // n mod 4
};

Reduced reduceLarge(double x);

}  // namespace ondamere::math
