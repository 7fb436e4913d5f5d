// SPDX-License-Identifier: MIT
#pragma once
// Pixel shading: one output pixel at a time, from the slopes and curvature of the wave surface.
//
// Calling convention of a pass (the render engine owns the loops and the buffers):
//   1. prepareModel once: pass scalars, wave records, row caches; replaces both coordinate steps
//      by 1 / max(width, height).
//   2. beginRow for every row, rows 0..height-1: copies the row from src to dst (so pixels the
//      mask skips keep their source) and advances the tone table.
//   3. shadePixel for every pixel in row-major order from (0, 0): the row caches carry the
//      previous pixel of the row and the previous row of each column.
//   4. releaseRowCaches when the pass ends, is interrupted or is abandoned.
// The frame's v and u are running sums of the steps (v += stepV per row, u += stepU per pixel),
// each rounded to a double; the engine produces them.
// State across passes: the tone table.
#include <cstdint>
#include <memory>

#include "model/tone_table.h"
#include "model/wave_field.h"
#include "presets/parameter_set.h"

namespace ondamere::model {

// What a pass describes of its image and where it is; the render engine owns one.
struct PassFrame {
  ParameterSet params{};
  const std::uint8_t* src = nullptr;
  std::uint8_t* dst = nullptr;
  const std::uint8_t* mask = nullptr;  // null: every pixel fully selected
  std::int32_t channels = 3;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t rowBytes = 0;
  std::int32_t maskRowBytes = 0;
  std::int32_t row = -1;
  std::int32_t col = 0;
  double v = 0.0;
  double u = 0.0;
  double stepV = 0.0;
  double stepU = 0.0;
};

struct ShadingScalars {
  bool clampEdges = true;
  double refractionPx = 0.0;
  double brightLevel = 0.0;
  double brightKeep = 1.0;
  double shadeContrast = 10.0;
  double lightX = 0.0;
  double lightY = 0.0;
  double lightCos = 1.0;
  double lightSin = 0.0;
  double lightLength = 0.0;
  double curvatureGain = 0.25;
  bool alphaByWaves = false;
  int bgRed = 0;
  int bgGreen = 0;
  int bgBlue = 0;
  int bgAlpha = 255;
};

// Everything a pass fixes before its first row; read-only while pixels are shaded.
struct PassSetup {
  WaveField waves;
  ShadingScalars scalars;
};

// The elevation of a pixel scaled for both directions, with its wave strength.
struct PixelHeight {
  double hH, hV, scaleH, scaleV, envelope;
};

// What the slopes of a shaded pixel decide: its tone, its source position in 1/64 pixel, its
// wave strength.
struct PixelShade {
  int tone, fy, fx;
  double vis;
};

// The shades of a row field by field, indexed by column, so that the row batches load them as vectors.
struct RowShades {
  int* tone;
  int* fy;
  int* fx;
  double* vis;

  PixelShade at(std::int32_t col) const { return {tone[col], fy[col], fx[col], vis[col]}; }
  void set(std::int32_t col, const PixelShade& s) const {
    tone[col] = s.tone, fy[col] = s.fy, fx[col] = s.fx, vis[col] = s.vis;
  }
};

// The shading's memory of earlier pixels: the previous row per column, the previous pixel in the row.
struct RowState {
  std::unique_ptr<double[]> prevRowHeight;
  std::unique_ptr<double[]> prevRowDiff;
  double prevColHeight = 0.0;
  double prevColDiff = 0.0;
  std::unique_ptr<PixelHeight[]> rowHeights;  // scratch of shadeRow
  std::unique_ptr<int[]> rowShadeFields;     // scratch of shadeRow: tones, then fy, then fx
  std::unique_ptr<double[]> rowShadeVis;     // scratch of shadeRow
  std::unique_ptr<double[]> rowU;            // scratch of shadeRow: each column's u
  std::int32_t width = 0;

  RowShades rowShades() const {
    int* fields = rowShadeFields.get();
    return {fields, fields + width, fields + 2 * static_cast<std::ptrdiff_t>(width), rowShadeVis.get()};
  }

  // Allocates both column caches (width doubles each); false when memory is short.
  bool allocate(std::int32_t width);
  void release();
};

// The model's module-wide state: one pass at a time.
struct RippleModel {
  PassSetup setup;
  ToneTable tones;
  RowState rows;
};

// Largest perspective tilt evaluated; stored values above it are limited to it.
inline constexpr std::int32_t kMaxViewAngle = 111;

// Sets every pass scalar and the wave records from frame.params; sets both steps.
void preparePass(PassSetup& setup, PassFrame& frame);

int prepareModel(RippleModel& model, PassFrame& frame);
void beginRow(RippleModel& model, const PassFrame& frame);
int shadePixel(RippleModel& model, const PassFrame& frame);
void releaseRowCaches(RippleModel& model);

// The row copy of beginRow without the tone table step.
void copySourceRow(const PassFrame& frame);

// shadePixel over explicit state, for passes that keep one RowState per worker.
void shadePixel(const PassSetup& setup, const ToneTable& tones, RowState& rows, const PassFrame& frame);

// shadePixel for the columns frame.col .. colEnd - 1 of frame.row, frame.u being the coordinate of
// frame.col; leaves frame.col at colEnd and frame.u advanced as the per-pixel sweep would.
// Same bytes and state as calling shadePixel column by column.
void shadeRow(const PassSetup& setup, const ToneTable& tones, RowState& rows, PassFrame& frame,
              std::int32_t colEnd);

// Where the last shaded pixels lie before row r0 (-1: none). A pixel is shaded when its mask byte
// is not 0; every pixel is shaded without a mask.
struct ShadedBefore {
  const std::int32_t* lastRow;  // per column: the last shaded row above r0
  const std::int32_t* prevRow;  // per column: the shaded row before that one
  std::int32_t pRow, pCol;      // the last shaded pixel before (r0, 0), in row-major order
  std::int32_t qRow, qCol;      // the one before it
};

// Sets rows to exactly the state that shading every earlier row in order leaves on entering row
// r0, from the elevations of the pixels named in `before`. vRow and uCol hold the running sums of
// the steps for every row and column. Needs only positions: no earlier row has to be shaded.
void restoreRowState(const PassSetup& setup, const PassFrame& frame, std::int32_t r0, const double* vRow,
                     const double* uCol, const ShadedBefore& before, RowState& rows);

// restoreRowState where every pixel is shaded (no mask): the same state, from two rows of
// elevations formed with rowHeights.
void restoreFullRowState(const PassSetup& setup, const PassFrame& frame, std::int32_t r0, const double* vRow,
                         const double* uCol, RowState& rows);

// The soft limiting functions of the shading.
double softSign(double x);
double softRamp(double x);

}  // namespace ondamere::model
