// SPDX-License-Identifier: MIT
// The final pass, sequential or on several threads (band_shading.h).
// On bands, the host's calls happen on its own thread, in sequential order, once every row up to
// the checkpoint row is done; after an abort at (row, col) the rows below and the rest of that row
// get back the source, which is what the sequential pass would have left there.
#include "engine/final_pass.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/band_shading.h"

namespace ondamere {
namespace {

using host::kResultCancelled;

constexpr std::int32_t kCheckpoint = 31;  // rows 31, 63, 95, ...

bool isCheckpoint(std::int32_t row) { return (row & kCheckpoint) == kCheckpoint; }

// The host's abort test and progress report; true when the host asks to stop.
bool hostAborts(const HostCalls& host, std::int32_t row, std::int32_t height) {
  if (host.abortProc && host.abortProc()) return true;
  if (host.progressProc) host.progressProc(row, height);
  return false;
}

// The first-sweep copy back into every pixel the sequential pass had not shaded at (row, col).
void restoreAfter(const model::PassFrame& f, std::int32_t row, std::int32_t col) {
  const std::size_t pixelBytes = static_cast<std::size_t>(f.channels);
  const std::size_t rowPixels = static_cast<std::size_t>(f.width) * pixelBytes;
  auto offset = [&](std::int32_t r) { return static_cast<std::ptrdiff_t>(r) * f.rowBytes; };
  std::memcpy(f.dst + offset(row) + col * pixelBytes, f.src + offset(row) + col * pixelBytes,
              rowPixels - col * pixelBytes);
  for (std::int32_t r = row + 1; r < f.height; ++r) std::memcpy(f.dst + offset(r), f.src + offset(r), rowPixels);
}

// The source copied into rows 0 .. end - 1 of the output.
void copyRowsAbove(model::PassFrame& f, std::int32_t end) {
  for (f.row = 0; f.row < end; ++f.row) model::copySourceRow(f);
}

// A checkpoint row is shaded whole first where source and output are separate; after an abort at
// a column the rest of the row gets back the source, as the pixel by pixel sweep would have left it.
std::int16_t shadeSequentially(model::RippleModel& m, model::PassFrame& f, const HostCalls& host) {
  const bool separate = f.src != f.dst;
  for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV) {
    f.col = 0;
    f.u = 0.0;
    if (!isCheckpoint(f.row)) {
      model::shadeRow(m.setup, m.tones, m.rows, f, f.width);
      continue;
    }
    if (separate) {
      model::shadeRow(m.setup, m.tones, m.rows, f, f.width);
      for (std::int32_t col = 0; col < f.width; ++col) {
        if (!hostAborts(host, f.row, f.height)) continue;
        restoreAfter(f, f.row, col);
        return kResultCancelled;
      }
      continue;
    }
    for (; f.col < f.width; ++f.col, f.u = f.u + f.stepU) {
      if (hostAborts(host, f.row, f.height)) return kResultCancelled;
      model::shadePixel(m, f);
    }
  }
  return 0;
}

// The shading sweep on bands: the host's calls of each checkpoint row once the row is shaded.
std::int16_t shadeOnBands(BandShading& bands, const model::PassFrame& f, const HostCalls& host, PassTrace* trace) {
  if (trace) trace->started = PassTrace::Clock::now();
  bands.start();
  for (std::int32_t row = kCheckpoint; row < f.height; row += kCheckpoint + 1) {
    bands.waitForRows(row + 1);
    for (std::int32_t col = 0; col < f.width; ++col) {
      if (!hostAborts(host, row, f.height)) continue;
      bands.stop();
      restoreAfter(f, row, col);
      return kResultCancelled;
    }
  }
  bands.finish();
  return 0;
}

// The tone table's rows that the first sweep builds, ahead of it in one go, in pieces taken by the
// workers and this thread; the table is the same however the pieces fall.
void buildToneRowsAhead(model::RippleModel& m, const model::PassFrame& f, WorkerPool& pool, int threads) {
  constexpr int kPiece = 2;  // table rows
  const std::int32_t a = f.params[brightness];
  const model::ToneRows rows = model::toneRowsAhead(m.tones, a, f.height, f.height);
  std::atomic<int> next{rows.first};
  auto fill = [&](int) {
    for (int i; (i = next.fetch_add(kPiece)) < rows.end;)
      model::fillToneRows(m.tones, a, i, std::min(i + kPiece, rows.end));
  };
  const int helpers = std::min(threads - 1, (rows.end - rows.first) / kPiece - 1);
  const bool started = helpers > 0 && pool.start(helpers, fill) > 0;
  fill(-1);
  if (started) pool.wait();
}

}  // namespace

std::int16_t runFinalPass(model::RippleModel& m, model::PassFrame& f, const HostCalls& host, int threads,
                          PassTrace* trace) {
  WorkerPool pool;
  return runFinalPass(m, f, host, pool, threads, trace);
}

std::int16_t runFinalPass(model::RippleModel& m, model::PassFrame& f, const HostCalls& host, WorkerPool& pool,
                          int threads, PassTrace* trace) {
  auto stamp = [trace](PassTrace::Time PassTrace::*t) {
    if (trace) trace->*t = PassTrace::Clock::now();
  };
  stamp(&PassTrace::begin);
  if (model::prepareModel(m, f) != 0) return -108;
  stamp(&PassTrace::prepared);

  // Without a mask every pixel is shaded: the output needs no copy of the source first, and an
  // abort copies what the sequential pass would have left copied.
  const bool copyRows = f.mask != nullptr;
  buildToneRowsAhead(m, f, pool, threads);
  stamp(&PassTrace::tonesBuilt);
  for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV) {
    if (isCheckpoint(f.row) && hostAborts(host, f.row, f.height)) {
      if (!copyRows) copyRowsAbove(f, f.row);
      model::releaseRowCaches(m);
      return kResultCancelled;
    }
    if (copyRows) model::copySourceRow(f);
    // The rows are there: the state alone, so that an abort leaves the build where row by row would.
    model::advanceToneState(m.tones, f.params[brightness], f.height);
  }

  stamp(&PassTrace::firstSweep);

  std::int16_t result;
  BandShading bands(m, f, pool, threads);
  bands.traceInto(trace);
  if (bands.worthIt() && bands.prepare()) {
    stamp(&PassTrace::bandsReady);
    result = shadeOnBands(bands, f, host, trace);
  } else {
    stamp(&PassTrace::bandsReady);
    stamp(&PassTrace::started);
    result = shadeSequentially(m, f, host);
  }
  stamp(&PassTrace::shaded);
  model::releaseRowCaches(m);
  stamp(&PassTrace::end);
  return result;
}

}  // namespace ondamere
