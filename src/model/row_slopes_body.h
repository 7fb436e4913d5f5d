// SPDX-License-Identifier: MIT
#pragma once
// The body of rowSlopes, compiled once per vector unit beside rowHeightsBody: over arrays, one
// field at a time, the elevations out of their records, the differences along the row and the
// column (each pixel's the subtraction it has pixel by pixel: hH minus the hH before), then every
// pixel's slopes, tone and position in one loop, then each result into its array. Every loop is one
// the compiler vectorises without reordering an operation (the copies stay loops: the files are
// built with -fno-tree-loop-distribute-patterns, which keeps them from becoming memcpy calls).
#include <cstdint>

#include "model/slope_shade.h"

namespace ondamere::model {
namespace {

constexpr int kSlopeChunk = 64;

void rowSlopesBody(const ShadingScalars& sc, RowState& rs, std::int32_t row, const PixelHeight* h,
                   std::int32_t begin, std::int32_t end, const RowShades& out) {
  double hBefore = rs.prevColHeight, dBefore = rs.prevColDiff;
  double* const prevRowHeight = rs.prevRowHeight.get();
  double* const prevRowDiff = rs.prevRowDiff.get();
  for (std::int32_t start = begin; start < end; start += kSlopeChunk) {
    const int n = end - start < kSlopeChunk ? static_cast<int>(end - start) : kSlopeChunk;
    // hx[i + 1] is pixel i's hH and dd[i + 1] its difference along the row; hx[0] and dd[0] are the
    // pixel's before this run.
    double hx[kSlopeChunk + 1], dd[kSlopeChunk + 1];
    double hV[kSlopeChunk], sH[kSlopeChunk], sV[kSlopeChunk], env[kSlopeChunk];
    double dy[kSlopeChunk], dyBefore[kSlopeChunk], vis[kSlopeChunk];
    int tone[kSlopeChunk], fy[kSlopeChunk], fx[kSlopeChunk];
    hx[0] = hBefore;
    dd[0] = dBefore;
    const PixelHeight* const hs = h + start;
    for (int i = 0; i < n; ++i) hx[i + 1] = hs[i].hH;
    for (int i = 0; i < n; ++i) hV[i] = hs[i].hV;
    for (int i = 0; i < n; ++i) sH[i] = hs[i].scaleH;
    for (int i = 0; i < n; ++i) sV[i] = hs[i].scaleV;
    for (int i = 0; i < n; ++i) env[i] = hs[i].envelope;
    for (int i = 0; i < n; ++i) {
      dd[i + 1] = hx[i + 1] - hx[i];
      dy[i] = hV[i] - prevRowHeight[start + i];
      dyBefore[i] = prevRowDiff[start + i];
    }
    hBefore = hx[n];
    dBefore = dd[n];
    for (int i = 0; i < n; ++i) {
      const PixelShade s = shadeFromSlopes(sc, row, start + i, dd[i + 1], dd[i], dy[i], dyBefore[i],
                                           PixelHeight{hx[i + 1], hV[i], sH[i], sV[i], env[i]});
      tone[i] = s.tone, fy[i] = s.fy, fx[i] = s.fx, vis[i] = s.vis;
    }
    // One array at a time, so that no store can be taken for another's operand.
    for (int i = 0; i < n; ++i) out.tone[start + i] = tone[i];
    for (int i = 0; i < n; ++i) out.fy[start + i] = fy[i];
    for (int i = 0; i < n; ++i) out.fx[start + i] = fx[i];
    for (int i = 0; i < n; ++i) out.vis[start + i] = vis[i];
    for (int i = 0; i < n; ++i) prevRowDiff[start + i] = dy[i];
    for (int i = 0; i < n; ++i) prevRowHeight[start + i] = hV[i];
  }
  rs.prevColHeight = hBefore;
  rs.prevColDiff = dBefore;
}

}  // namespace
}  // namespace ondamere::model
