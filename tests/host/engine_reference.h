// SPDX-License-Identifier: MIT
#pragma once
// What the render engine's final pass gives for a record over a picture, computed in-process:
// the reference that the entry and the command must match byte for byte.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render_engine.h"
#include "host/filter_record.h"
#include "engine/filter_run.h"
#include "presets/preset_record.h"

namespace ondamere::test {

struct Picture {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<std::uint8_t> pixels;  // interleaved, rows tight
};

// A deterministic picture with colour, alpha gradients and texture.
inline Picture testPicture(int w, int h, int channels) {
  Picture p{w, h, channels, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * channels))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &p.pixels[static_cast<std::size_t>((y * w + x) * channels)];
      px[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
      px[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
      px[2] = static_cast<std::uint8_t>(((x / 3 + y / 3) % 2) * 160 + 40);
      if (channels == 4) px[3] = static_cast<std::uint8_t>(255 - ((x + y) * 7) % 128);
    }
  return p;
}

inline std::vector<std::uint8_t> testMask(int w, int h) {
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) mask[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
  return mask;
}

inline host::Boolean neverAbort() { return 0; }
inline void ignoreProgress(std::int32_t, std::int32_t) {}

// The final pass of `record` over `picture` (its channels: 3, or 4 with transparency), the output
// buffer starting as a copy of the input, as the hosts here give it.
inline std::vector<std::uint8_t> engineRender(ConstRecord record, const Picture& picture,
                                              const std::vector<std::uint8_t>* mask = nullptr) {
  std::vector<std::uint8_t> in = picture.pixels, out = picture.pixels;
  std::vector<std::uint8_t> maskCopy = mask ? *mask : std::vector<std::uint8_t>();
  host::FilterRecord host{};
  host.abortProc = neverAbort;
  host.progressProc = ignoreProgress;
  host.imageSize = {static_cast<std::int16_t>(picture.height), static_cast<std::int16_t>(picture.width)};
  host.planes = static_cast<std::int16_t>(picture.channels);
  host.inData = in.data();
  host.outData = out.data();
  host.inRowBytes = host.outRowBytes = picture.width * picture.channels;
  host.haveMask = mask ? 1 : 0;
  host.maskData = mask ? maskCopy.data() : nullptr;
  host.maskRowBytes = picture.width;
  FilterRun run;
  run.presets.create("", kRecordVersion, kRecordRevision, kPackingTable, static_cast<std::int32_t>(kRecordSize));
  std::copy(record.begin(), record.end(), run.block.bytes.begin());
  run.host = &host;
  run.channelCount = picture.channels;
  RenderEngine engine(run);
  if (engine.renderPass() != 0) return {};
  return out;
}

}  // namespace ondamere::test
