// SPDX-License-Identifier: MIT
#pragma once
// The body of rowSlopes, compiled once per vector unit beside rowHeightsBody: the differences
// along the row first (each pixel's depends on the one before), then every pixel's slopes, tone
// and position over arrays in one loop the compiler vectorises without reordering an operation.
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
    double hH[kSlopeChunk], hV[kSlopeChunk], sH[kSlopeChunk], sV[kSlopeChunk], env[kSlopeChunk];
    double dx[kSlopeChunk], dxBefore[kSlopeChunk], dy[kSlopeChunk], dyBefore[kSlopeChunk], vis[kSlopeChunk];
    int tone[kSlopeChunk], fy[kSlopeChunk], fx[kSlopeChunk];
    for (int i = 0; i < n; ++i) {
      const PixelHeight& p = h[start + i];
      hH[i] = p.hH, hV[i] = p.hV, sH[i] = p.scaleH, sV[i] = p.scaleV, env[i] = p.envelope;
      dx[i] = p.hH - hBefore;
      dxBefore[i] = dBefore;
      hBefore = p.hH;
      dBefore = dx[i];
      dy[i] = p.hV - prevRowHeight[start + i];
      dyBefore[i] = prevRowDiff[start + i];
    }
    for (int i = 0; i < n; ++i) {
      const PixelShade s = shadeFromSlopes(sc, row, start + i, dx[i], dxBefore[i], dy[i], dyBefore[i],
                                           PixelHeight{hH[i], hV[i], sH[i], sV[i], env[i]});
      tone[i] = s.tone, fy[i] = s.fy, fx[i] = s.fx, vis[i] = s.vis;
    }
    for (int i = 0; i < n; ++i) {
      out.tone[start + i] = tone[i], out.fy[start + i] = fy[i], out.fx[start + i] = fx[i];
      out.vis[start + i] = vis[i];
      prevRowDiff[start + i] = dy[i];
      prevRowHeight[start + i] = hV[i];
    }
  }
  rs.prevColHeight = hBefore;
  rs.prevColDiff = dBefore;
}

}  // namespace
}  // namespace ondamere::model
