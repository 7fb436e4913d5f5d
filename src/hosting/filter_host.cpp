// SPDX-License-Identifier: MIT
#include "hosting/filter_host.h"

#include <chrono>

#include <cstring>
#include <vector>

#include "host/filter_record.h"
#include "hosting/colour_service.h"
#include "hosting/own_host_procedure.h"
#include "platform/colour_chooser.h"

namespace ondamere::hosting {
namespace {

// The procedures are plain functions; they reach the job of the running filter through this.
const FilterJob* activeJob = nullptr;

host::Boolean ONDAMERE_HOST_CALL testAbort() {
  return activeJob && activeJob->shouldAbort && activeJob->shouldAbort() ? 1 : 0;
}
void ONDAMERE_HOST_CALL reportProgress(std::int32_t done, std::int32_t total) {
  if (activeJob && activeJob->progress) activeJob->progress(done, total);
}

// A parameter block followed by zeros, so that a plug-in reading fields beyond those declared
// finds them "not provided".
struct HostBlock {
  host::FilterRecord record;
  std::uint8_t zeroTail[512];
};

constexpr int kMaxContinueCalls = 1 << 16;           // a plug-in that never finishes is stopped

bool isEmpty(const host::Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool inside(const host::Rect& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

// The planes lo..hi of a rectangle of an image, interleaved, rows tight.
struct Region {
  std::vector<std::uint8_t> bytes;
  std::int32_t rowBytes = 0;
};

Region extract(const Image& image, const host::Rect& r, int lo, int hi) {
  Region region;
  int planes = hi - lo + 1;
  int width = r.right - r.left;
  region.rowBytes = width * planes;
  region.bytes.resize(static_cast<std::size_t>(region.rowBytes) * static_cast<std::size_t>(r.bottom - r.top));
  std::uint8_t* out = region.bytes.data();
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint8_t* in = image.row(y) + r.left * image.channels + lo;
    if (planes == image.channels) {
      std::memcpy(out, in, static_cast<std::size_t>(region.rowBytes));
      out += region.rowBytes;
      continue;
    }
    for (int x = 0; x < width; ++x, in += image.channels)
      for (int p = 0; p < planes; ++p) *out++ = in[p];
  }
  return region;
}

void storeBack(Image& image, const host::Rect& r, int lo, int hi, const Region& region) {
  int planes = hi - lo + 1;
  int width = r.right - r.left;
  const std::uint8_t* in = region.bytes.data();
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint8_t* out = image.row(y) + r.left * image.channels + lo;
    if (planes == image.channels) {
      std::memcpy(out, in, static_cast<std::size_t>(region.rowBytes));
      in += region.rowBytes;
      continue;
    }
    for (int x = 0; x < width; ++x, out += image.channels)
      for (int p = 0; p < planes; ++p) out[p] = *in++;
  }
}

bool wholeImage(const host::Rect& r, const Image& image, int lo, int hi) {
  return r.left == 0 && r.top == 0 && r.right == image.width && r.bottom == image.height && lo == 0 &&
         hi == image.channels - 1;
}

void describeImage(host::FilterRecord& rec, const FilterJob& job, host::PlatformData* platform) {
  const Image& image = *job.source;
  bool alpha = image.channels == 4;
  bool selection = job.mask != nullptr;
  rec.abortProc = testAbort;
  rec.progressProc = reportProgress;
  rec.colorServices = platform::colourChooserStandsAlone() ? serveColourRequest : nullptr;
  rec.imageSize = {static_cast<std::int16_t>(image.height), static_cast<std::int16_t>(image.width)};
  // A layer with transparency: three colour planes, the transparency plane given on request.
  rec.planes = 3;
  rec.filterRect = {0, 0, rec.imageSize.v, rec.imageSize.h};
  rec.background = {static_cast<std::uint16_t>(job.background[0] * 257), static_cast<std::uint16_t>(job.background[1] * 257),
                    static_cast<std::uint16_t>(job.background[2] * 257)};
  rec.foreground = {static_cast<std::uint16_t>(job.foreground[0] * 257), static_cast<std::uint16_t>(job.foreground[1] * 257),
                    static_cast<std::uint16_t>(job.foreground[2] * 257)};
  rec.maxSpace = rec.bufferSpace = 1 << 30;
  rec.haveMask = selection ? 1 : 0;
  rec.autoMask = 1;
  for (int i = 0; i < 3; ++i) {
    rec.backColor[i] = job.background[static_cast<std::size_t>(i)];
    rec.foreColor[i] = job.foreground[static_cast<std::size_t>(i)];
  }
  rec.hostSig = job.hostSignature;
  rec.hostProc = job.hostProc ? job.hostProc : ownHostProcedure();
  rec.imageMode = 3;  // RGB colour
  rec.imageHRes = rec.imageVRes = 72 << 16;
  rec.wholeSize = rec.imageSize;
  rec.platformData = platform;
  using host::FilterCase;
  FilterCase filterCase = alpha ? (selection ? FilterCase::EditableTransparencyWithSelection : FilterCase::EditableTransparency)
                                : (selection ? FilterCase::FlatImageWithSelection : FilterCase::FlatImage);
  rec.filterCase = static_cast<std::int16_t>(filterCase);
  rec.dummyPlaneValue = -1;
  rec.inputPadding = rec.outputPadding = rec.maskPadding = -3;  // a request outside the image is an error
  rec.inputRate = rec.maskRate = 1 << 16;
}

}  // namespace

FilterOutcome runFilter(host::PluginEntry entry, const FilterJob& job) {
  const Image& source = *job.source;
  FilterOutcome outcome;
  outcome.image = source;  // the destination starts as a copy of the source
  Image& result = outcome.image;

  HostBlock block{};
  host::PlatformData platform{job.parentWindow};
  host::FilterRecord& rec = block.record;
  describeImage(rec, job, &platform);

  activeJob = &job;
  struct Reset {
    ~Reset() { activeJob = nullptr; }
  } reset;
  std::intptr_t data = 0;
  auto call = [&](host::Selector selector) {
    host::OSErr answer = 1;
    entry(static_cast<std::int16_t>(selector), &rec, &data, &answer);
    return answer;
  };

  // Without the parameters selector the filter is repeated without its dialog.
  if (job.askParameters && (outcome.result = call(host::Selector::Parameters)) != host::kResultOk) return outcome;
  if ((outcome.result = call(host::Selector::Prepare)) != host::kResultOk) return outcome;
  if ((outcome.result = call(host::Selector::Start)) != host::kResultOk) return outcome;

  for (int calls = 0;; ++calls) {
    host::Rect inRect = rec.inRect, outRect = rec.outRect, maskRect = rec.maskRect;
    int inLo = rec.inLoPlane, inHi = rec.inHiPlane, outLo = rec.outLoPlane, outHi = rec.outHiPlane;
    bool wantsIn = !isEmpty(inRect), wantsOut = !isEmpty(outRect), wantsMask = !isEmpty(maskRect);
    if (!wantsIn && !wantsOut && !wantsMask) break;
    bool planesOk = (!wantsIn || (inLo >= 0 && inLo <= inHi && inHi < source.channels)) &&
                    (!wantsOut || (outLo >= 0 && outLo <= outHi && outHi < source.channels));
    bool rectsOk = (!wantsIn || inside(inRect, source.width, source.height)) &&
                   (!wantsOut || inside(outRect, source.width, source.height)) &&
                   (!wantsMask || (job.mask && inside(maskRect, source.width, source.height)));
    if (!planesOk || !rectsOk || calls == kMaxContinueCalls) {
      outcome.badRequest = true;
      break;
    }

    Region inRegion, outRegion, maskRegion;
    rec.inData = nullptr;
    rec.outData = nullptr;
    rec.maskData = nullptr;
    if (wantsIn) {
      if (wholeImage(inRect, source, inLo, inHi)) {
        rec.inData = const_cast<std::uint8_t*>(source.pixels.data());  // the plug-in only reads it
        rec.inRowBytes = static_cast<std::int32_t>(source.rowBytes());
      } else {
        inRegion = extract(source, inRect, inLo, inHi);
        rec.inData = inRegion.bytes.data();
        rec.inRowBytes = inRegion.rowBytes;
      }
    }
    bool outInPlace = wantsOut && wholeImage(outRect, result, outLo, outHi);
    if (outInPlace) {
      rec.outData = result.pixels.data();
      rec.outRowBytes = static_cast<std::int32_t>(result.rowBytes());
    } else if (wantsOut) {
      outRegion = extract(result, outRect, outLo, outHi);
      rec.outData = outRegion.bytes.data();
      rec.outRowBytes = outRegion.rowBytes;
    }
    if (wantsMask) {
      maskRegion = extract(*job.mask, maskRect, 0, 0);
      rec.maskData = maskRegion.bytes.data();
      rec.maskRowBytes = maskRegion.rowBytes;
    }

    const auto started = std::chrono::steady_clock::now();
    outcome.result = call(host::Selector::Continue);
    outcome.continueSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (outcome.result != host::kResultOk) break;
    if (wantsOut && !outInPlace) storeBack(result, outRect, outLo, outHi, outRegion);
  }
  rec.inData = rec.outData = rec.maskData = nullptr;
  host::OSErr finished = call(host::Selector::Finish);
  if (outcome.result == host::kResultOk && !outcome.badRequest) outcome.result = finished;
  return outcome;
}

std::string describeResult(host::OSErr result) {
  switch (result) {
    case host::kResultUnsupportedImage: return "the plug-in does not support this picture (result -1)";
    case host::kResultOutOfMemory: return "the plug-in ran out of memory (result -108)";
    case host::kResultCancelled: return "the plug-in cancelled the filter (result -128)";
    default: return "the plug-in failed with result " + std::to_string(result);
  }
}

}  // namespace ondamere::hosting
