// SPDX-License-Identifier: MIT
#pragma once
// The scalar cases the batch forms hand back lane by lane.
namespace ondamere::math {

double sinBeyond(double x);     // |x| beyond the reduction by pieces, infinite or NaN
double cosBeyond(double x);
double atan2Fallback(double y, double x);  // an operand zero, infinite, NaN or of extreme size

}  // namespace ondamere::math
