// SPDX-License-Identifier: MIT
#include "model/pixel_shading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "model/math/functions.h"
#include "model/pixel_output.h"
#include "model/row_heights.h"
#include "model/row_outputs.h"
#include "model/slope_shade.h"

namespace ondamere::model {
namespace {

// The scaled elevations one and two rows above the image at this column.
void seedColumn(const WaveField& w, RowState& rs, const PassFrame& f) {
  const HeightSample a = combinedHeight(w, -f.stepV, f.u);
  rs.prevRowHeight[f.col] = a.height * a.scaleV;
  const HeightSample b = combinedHeight(w, -2 * f.stepV, f.u);
  rs.prevRowDiff[f.col] = rs.prevRowHeight[f.col] - b.scaleV * b.height;
}

}  // namespace

double softSign(double x) { return softSignOf(x); }

double softRamp(double x) { return softRampOf(x); }

bool RowState::allocate(std::int32_t width) {
  release();
  const std::size_t n = width > 0 ? static_cast<std::size_t>(width) : 1;
  prevRowHeight.reset(new (std::nothrow) double[n]);
  prevRowDiff.reset(new (std::nothrow) double[n]);
  rowHeights.reset(new (std::nothrow) PixelHeight[n]);
  rowShadeFields.reset(new (std::nothrow) int[3 * n]);
  rowShadeVis.reset(new (std::nothrow) double[n]);
  rowU.reset(new (std::nothrow) double[n]);
  if (!prevRowHeight || !prevRowDiff || !rowHeights || !rowShadeFields || !rowShadeVis || !rowU) {
    release();
    return false;
  }
  prevColHeight = 0.0;
  prevColDiff = 0.0;
  this->width = static_cast<std::int32_t>(n);
  return true;
}

void RowState::release() {
  prevRowHeight.reset();
  prevRowDiff.reset();
  rowHeights.reset();
  rowShadeFields.reset();
  rowShadeVis.reset();
  rowU.reset();
}

void preparePass(PassSetup& setup, PassFrame& f) {
  const ParameterSet& p = f.params;
  ShadingScalars& s = setup.scalars;
  s.clampEdges = p[showEdges] == 0;

  const double maxSide = std::max(f.width, f.height);
  setup.waves.maxSide = maxSide;
  f.stepV = 1 / maxSide;
  f.stepU = f.stepV;

  // Beyond a tilt of 111 the top rows would lie past the horizon, where the perspective divides
  // by zero; the stored value is limited.
  setup.waves.viewTilt = std::min(p[viewAngle], kMaxViewAngle) * 0.01;
  s.refractionPx = p[refraction] * maxSide * 0.0005;
  s.brightLevel = ((p[brightness] >> 9) & 0x1FF) * 0.04;
  if (s.brightLevel > 0.8) s.brightLevel = 0.8;
  s.brightKeep = 1 - s.brightLevel;
  s.shadeContrast = p[shadowContrast] * 0.6 + 10;
  const double lx = ((p[lighting] & 0x7F) - 25) * 0.04;
  const double ly = (((p[lighting] >> 7) & 0x7F) - 25) * 0.04;
  s.lightX = lx * 0.4;
  s.lightY = ly * 0.4;
  const double lightAngle = math::atan2(lx, ly);
  s.lightCos = math::cos(lightAngle);
  s.lightSin = math::sin(lightAngle);
  s.lightLength = math::powHalf(lx * lx + ly * ly);
  if (s.lightLength > 1.0) s.lightLength = 1.0;
  s.curvatureGain = s.shadeContrast * 0.025;
  s.alphaByWaves = p[transparencyMask] != 0;

  prepareWaves(p, setup.waves);

  const std::int32_t bg = p[backgroundColor];
  s.bgRed = bg & 0xFF;
  s.bgGreen = (bg >> 8) & 0xFF;
  s.bgBlue = (bg >> 16) & 0xFF;
  s.bgAlpha = ((bg >> 24) & 0xFF) == 3 ? 0 : 255;
}

int prepareModel(RippleModel& model, PassFrame& frame) {
  if (!model.rows.allocate(frame.width)) return 1;
  preparePass(model.setup, frame);
  return 0;
}

void copySourceRow(const PassFrame& f) {
  const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(f.row) * f.rowBytes;
  std::memcpy(f.dst + offset, f.src + offset, static_cast<std::size_t>(f.width) * f.channels);
}

void beginRow(RippleModel& model, const PassFrame& frame) {
  copySourceRow(frame);
  advanceToneTable(model.tones, frame.params[brightness], frame.height);
}

int shadePixel(RippleModel& model, const PassFrame& frame) {
  shadePixel(model.setup, model.tones, model.rows, frame);
  return 1;
}

void releaseRowCaches(RippleModel& model) { model.rows.release(); }

namespace {

inline PixelHeight pixelHeight(const WaveField& w, double v, double u) {
  const HeightSample h = combinedHeight(w, v, u);
  return {h.height * h.scaleH, h.height * h.scaleV, h.scaleH, h.scaleV, (h.s2.envelope + h.s1.envelope) * 0.5};
}

inline int maskAt(const PassFrame& f, int col) {
  return f.mask ? f.mask[static_cast<std::ptrdiff_t>(f.row) * f.maskRowBytes + col] : 255;
}

// The horizontal caches at the start of a row.
inline void startRow(const WaveField& w, RowState& rs, const PassFrame& f) {
  const HeightSample a = combinedHeight(w, f.v, -f.stepU);
  rs.prevColHeight = a.height * a.scaleH;
  const HeightSample b = combinedHeight(w, f.v, -2 * f.stepU);
  rs.prevColDiff = rs.prevColHeight - b.height * b.scaleH;
}

// The slopes of a shaded pixel at column col from its elevation and the row state, which it
// updates: the pixel's tone and source position.
[[gnu::always_inline]] inline PixelShade shadeSlopes(const ShadingScalars& sc, RowState& rs, const PassFrame& f, int col,
                              const PixelHeight& h) {
  const double dx = h.hH - rs.prevColHeight;
  const double dy = h.hV - rs.prevRowHeight[col];
  const PixelShade shade = shadeFromSlopes(sc, f.row, col, dx, rs.prevColDiff, dy, rs.prevRowDiff[col], h);
  rs.prevRowDiff[col] = dy;
  rs.prevColDiff = dx;
  rs.prevRowHeight[col] = h.hV;
  rs.prevColHeight = h.hH;
  return shade;
}

}  // namespace

void shadePixel(const PassSetup& setup, const ToneTable& tones, RowState& rs, const PassFrame& f) {
  if (f.row < 0) return;
  const int m = maskAt(f, f.col);
  if (m == 0) {
    // A skipped first-row pixel still seeds its column, so the column's next shaded pixel
    // takes its differences against defined values.
    if (f.row == 0) seedColumn(setup.waves, rs, f);
    return;
  }
  if (f.col == 0) startRow(setup.waves, rs, f);
  if (f.row == 0) seedColumn(setup.waves, rs, f);
  const PixelShade shade = shadeSlopes(setup.scalars, rs, f, f.col, pixelHeight(setup.waves, f.v, f.u));
  shadeOutput(setup.scalars, tones, f, f.col, m, shade);
}

// The same steps as shadePixel for each column in turn, in three sweeps over the row: the
// evaluations (they depend on the position only; rowHeights forms them over arrays), the slopes (in column order, which keeps the
// order of the row-state updates), and the outputs (they read the source only). The bytes are the
// same; the short sweeps let the arithmetic of neighbouring pixels overlap.
void shadeRow(const PassSetup& setup, const ToneTable& tones, RowState& rs, PassFrame& f,
              std::int32_t colEnd) {
  if (f.row < 0 || f.col >= colEnd) return;
  const std::int32_t colBegin = f.col;
  PixelHeight* heights = rs.rowHeights.get();
  const RowShades shades = rs.rowShades();
  double* us = rs.rowU.get();
  double u = f.u;
  for (std::int32_t col = colBegin; col < colEnd; ++col) {
    us[col] = u;
    u = u + f.stepU;
  }
  rowHeights(setup.waves, f.v, us + colBegin, colEnd - colBegin, heights + colBegin);
  if (!f.mask) {
    // Every pixel shaded: the slopes over arrays, after the seeds and the row start they read.
    if (f.row == 0)
      for (std::int32_t col = colBegin; col < colEnd; ++col) {
        f.col = col;
        f.u = us[col];
        seedColumn(setup.waves, rs, f);
      }
    if (colBegin == 0) startRow(setup.waves, rs, f);
    rowSlopes(setup.scalars, rs, f.row, heights, colBegin, colEnd, shades);
    f.u = us[colEnd - 1] + f.stepU;
  } else {
    for (std::int32_t col = colBegin; col < colEnd; ++col) {
      f.col = col;
      const int m = maskAt(f, col);
      if (f.row == 0) seedColumn(setup.waves, rs, f);
      if (m == 0) {
        f.u = f.u + f.stepU;
        continue;
      }
      if (col == 0) startRow(setup.waves, rs, f);
      shades.set(col, shadeSlopes(setup.scalars, rs, f, col, heights[col]));
      f.u = f.u + f.stepU;
    }
  }
  rowOutputs(setup.scalars, tones, f, colBegin, colEnd, shades);
  f.col = colEnd;
}

void restoreRowState(const PassSetup& setup, const PassFrame& f, std::int32_t r0, const double* vRow,
                     const double* uCol, const ShadedBefore& before, RowState& rs) {
  const WaveField& w = setup.waves;
  rs.prevColHeight = 0.0;
  rs.prevColDiff = 0.0;
  if (r0 <= 0) return;  // row 0 seeds every column itself

  // Column caches: the last shaded row's scaled elevation and its difference to the one before,
  // where the rows above the image (the seeds of row 0) stand in for rows that were never shaded.
  for (std::int32_t c = 0; c < f.width; ++c) {
    const std::int32_t last = before.lastRow[c];
    const std::int32_t prev = before.prevRow[c];
    double seedHeight = 0.0, seedDiff = 0.0;
    if (last < 0 || prev < 0) {
      const HeightSample a = combinedHeight(w, -f.stepV, uCol[c]);
      seedHeight = a.height * a.scaleV;
      const HeightSample b = combinedHeight(w, -2 * f.stepV, uCol[c]);
      seedDiff = seedHeight - b.scaleV * b.height;
    }
    if (last < 0) {
      rs.prevRowHeight[c] = seedHeight;
      rs.prevRowDiff[c] = seedDiff;
      continue;
    }
    const double hV = pixelHeight(w, vRow[last], uCol[c]).hV;
    rs.prevRowHeight[c] = hV;
    rs.prevRowDiff[c] = hV - (prev < 0 ? seedHeight : pixelHeight(w, vRow[prev], uCol[c]).hV);
  }

  // Row caches: read only when column 0 of r0 is skipped; then they hold the last shaded pixel and
  // its difference to what preceded it (the row start when it lay in column 0).
  if (before.pRow < 0) return;
  const double hP = pixelHeight(w, vRow[before.pRow], uCol[before.pCol]).hH;
  double preceding = 0.0;
  if (before.pCol == 0) {
    const HeightSample a = combinedHeight(w, vRow[before.pRow], -f.stepU);
    preceding = a.height * a.scaleH;
  } else if (before.qRow >= 0) {
    preceding = pixelHeight(w, vRow[before.qRow], uCol[before.qCol]).hH;
  }
  rs.prevColHeight = hP;
  rs.prevColDiff = hP - preceding;
}

// Row r0 - 2 is the first seed row (v = -stepV) when r0 is 1, as in restoreRowState; the row
// caches take the last two pixels of row r0 - 1, or its row start when the row has one pixel.
void restoreFullRowState(const PassSetup& setup, const PassFrame& f, std::int32_t r0, const double* vRow,
                         const double* uCol, RowState& rs) {
  rs.prevColHeight = 0.0;
  rs.prevColDiff = 0.0;
  if (r0 <= 0) return;
  PixelHeight* heights = rs.rowHeights.get();
  rowHeights(setup.waves, r0 >= 2 ? vRow[r0 - 2] : -f.stepV, uCol, f.width, heights);
  for (std::int32_t c = 0; c < f.width; ++c) rs.prevRowDiff[c] = heights[c].hV;
  const double v = vRow[r0 - 1];
  rowHeights(setup.waves, v, uCol, f.width, heights);
  for (std::int32_t c = 0; c < f.width; ++c) {
    rs.prevRowHeight[c] = heights[c].hV;
    rs.prevRowDiff[c] = heights[c].hV - rs.prevRowDiff[c];
  }
  const double hP = heights[f.width - 1].hH;
  const double preceding = f.width >= 2 ? heights[f.width - 2].hH : pixelHeight(setup.waves, v, -f.stepU).hH;
  rs.prevColHeight = hP;
  rs.prevColDiff = hP - preceding;
}

}  // namespace ondamere::model
