// SPDX-License-Identifier: MIT
// An animated WebP, written as it goes: the file header and the animation chunk first, then each
// frame's chunk as soon as that frame is encoded, so that memory holds a few frames however long
// the animation. libwebp compresses each frame on its own (on the encoding threads, side by side)
// into a still WebP file, whose image chunks become the frame's; the container fields around them
// are ours, as the RIFF-based WebP container lays them out, since libwebp's muxer only assembles a
// whole animation in memory. The file's size and its alpha flag are patched in at the end.
// Near-lossless by default (well over 40 dB at half the bytes of lossless), lossless with exact
// colours (also under full transparency) when asked, lossy at a quality when one is given; each
// frame replaces the one before, alpha included.
#include <webp/encode.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "animation/animation_writer.h"
#include "commands/exit_status.h"
#include "system/atomic_file.h"

namespace ondamere::cli {
namespace {

// Lossless effort: the fast end of libwebp's scale; slower levels gain little on photographs.
constexpr int kLosslessLevel = 0;
// The default's near-lossless preprocessing (100: none, 0: the most): about 43 dB on the sample's
// frames, where lossy VP8 stays under 40 dB even at its best quality (4:2:0 colour). Level 0 leaves
// the preprocessing out; level 1 is the fastest that applies it.
constexpr int kNearLossless = 40;
constexpr int kNearLosslessLevel = 1;

constexpr std::size_t kChunkHeader = 8;  // four-character name, then the payload's size
constexpr std::size_t kFileHeader = 12;  // "RIFF", the size of what follows, "WEBP"
constexpr std::uint8_t kAlphaFlag = 0x10, kAnimationFlag = 0x02, kProfileFlag = 0x20;  // VP8X flags
constexpr std::uint8_t kNoBlend = 0x02;                            // ANMF: replace, do not blend
constexpr std::uint64_t kLargestRiffSize = std::numeric_limits<std::uint32_t>::max() - 1;

void putLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
std::uint32_t getLe32(const std::uint8_t* p) {
  return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
         static_cast<std::uint32_t>(p[3]) << 24;
}
void putChunkHeader(std::vector<std::uint8_t>& out, const char* name, std::uint32_t size) {
  out.insert(out.end(), name, name + 4);
  putLe(out, size, 4);
}

// Where the image chunks (ALPH, then VP8 or VP8L, each padded to an even size) are in a still
// WebP file as WebPEncode writes it, and whether they carry alpha. No parts when the file is not
// laid out so.
struct FrameData {
  std::vector<std::pair<std::size_t, std::size_t>> parts;  // offset and size of each chunk
  std::size_t size = 0;
  bool alpha = false;
};

FrameData imageChunks(const std::vector<std::uint8_t>& file) {
  FrameData data;
  const std::uint8_t* bytes = file.data();
  if (file.size() < kFileHeader || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WEBP", 4) != 0)
    return {};
  for (std::size_t at = kFileHeader; at + kChunkHeader <= file.size();) {
    const std::uint8_t* name = bytes + at;
    const std::size_t length = getLe32(bytes + at + 4), chunk = kChunkHeader + length + (length & 1);
    if (chunk > file.size() - at) return {};
    const bool alpha = std::memcmp(name, "ALPH", 4) == 0, lossless = std::memcmp(name, "VP8L", 4) == 0;
    if (alpha || lossless || std::memcmp(name, "VP8 ", 4) == 0) {
      data.parts.emplace_back(at, chunk);
      data.size += chunk;
      // A lossless header: signature, 14 bits of width and of height, then "alpha is used".
      if (alpha || (lossless && length >= 5 && (name[kChunkHeader + 4] & 0x10))) data.alpha = true;
    }
    at += chunk;
  }
  return data;
}

// libwebp's output callback: appends to a vector, which grows by what libwebp writes at once (a
// frame's data comes in one piece) so that it holds no unused half.
int appendToVector(const std::uint8_t* data, std::size_t size, const WebPPicture* picture) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(picture->custom_ptr);
  try {
    const std::size_t needed = out.size() + size;
    if (needed > out.capacity()) out.reserve(std::max(needed + 1, out.capacity() + out.capacity() / 2));
    out.insert(out.end(), data, data + size);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

class WebpWriter : public AnimationWriter {
 public:
  WebpWriter(const std::string& path, const AnimationPlan& plan) : path_(path), plan_(plan), file_(path) {
    if (!WebPConfigInit(&config_)) fail("the WebP library is not usable");
    if (plan.quality) {
      config_.quality = static_cast<float>(*plan.quality);
    } else {
      WebPConfigLosslessPreset(&config_, plan.lossless ? kLosslessLevel : kNearLosslessLevel);
      if (plan.lossless)
        config_.exact = 1;
      else
        config_.near_lossless = kNearLossless;
    }
    const std::vector<std::uint8_t> start = header(0, 0);  // the size and the flags follow on commit
    write(start.data(), start.size());
  }

  EncodedFrame encode(Image frame, int) override {
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) fail("the WebP library is not usable");
    picture.use_argb = 1;
    picture.width = frame.width;
    picture.height = frame.height;
    EncodedFrame out;
    picture.writer = appendToVector;
    picture.custom_ptr = &out.bytes;
    const int stride = frame.width * frame.channels;
    const int imported = frame.channels == 4 ? WebPPictureImportRGBA(&picture, frame.pixels.data(), stride)
                                             : WebPPictureImportRGB(&picture, frame.pixels.data(), stride);
    frame = {};
    const bool encoded = imported && WebPEncode(&config_, &picture);
    const WebPEncodingError error = picture.error_code;
    WebPPictureFree(&picture);
    if (!imported || error == VP8_ENC_ERROR_OUT_OF_MEMORY || error == VP8_ENC_ERROR_BAD_WRITE) throw std::bad_alloc();
    if (!encoded) fail("the frame cannot be encoded (error " + std::to_string(error) + ")");
    return out;
  }

  void append(EncodedFrame frame, int index) override {
    const FrameData data = imageChunks(frame.bytes);
    if (data.parts.empty()) fail("the WebP library wrote frame " + std::to_string(index + 1) + " in an unknown layout");
    alpha_ = alpha_ || data.alpha;
    std::vector<std::uint8_t> control;
    putChunkHeader(control, "ANMF", static_cast<std::uint32_t>(16 + data.size));
    putLe(control, 0, 3);  // x offset / 2
    putLe(control, 0, 3);  // y offset / 2
    putLe(control, static_cast<std::uint32_t>(plan_.width - 1), 3);
    putLe(control, static_cast<std::uint32_t>(plan_.height - 1), 3);
    putLe(control, static_cast<std::uint32_t>(frameStart(index + 1, plan_.fps, 1000) - frameStart(index, plan_.fps, 1000)), 3);
    control.push_back(kNoBlend);  // and not disposed: the next frame covers it
    if (size_ + control.size() + data.size - kChunkHeader > kLargestRiffSize)
      fail("the animation would pass WebP's limit of 4 GB");
    write(control.data(), control.size());
    for (auto [at, size] : data.parts) write(frame.bytes.data() + at, size);
  }

  void commit() override {
    const auto riffSize = static_cast<std::uint32_t>(size_ - kChunkHeader);
    if (std::fseek(file_.stream(), 0, SEEK_SET) != 0) fail("cannot go back to the file's header");
    const std::vector<std::uint8_t> complete = header(riffSize, alpha_ ? kAlphaFlag : 0);
    write(complete.data(), complete.size());
    file_.commit();
  }

 private:
  // The file header, VP8X (the canvas; animation, maybe alpha and a profile), ICCP when there is
  // a profile, and ANIM (a transparent background, played for ever).
  std::vector<std::uint8_t> header(std::uint32_t riffSize, std::uint8_t flags) const {
    std::vector<std::uint8_t> out;
    putChunkHeader(out, "RIFF", riffSize);
    out.insert(out.end(), {'W', 'E', 'B', 'P'});
    putChunkHeader(out, "VP8X", 10);
    const std::vector<std::uint8_t>& profile = plan_.profile;
    putLe(out, flags | kAnimationFlag | (profile.empty() ? 0 : kProfileFlag), 4);
    putLe(out, static_cast<std::uint32_t>(plan_.width - 1), 3);
    putLe(out, static_cast<std::uint32_t>(plan_.height - 1), 3);
    if (!profile.empty()) {
      putChunkHeader(out, "ICCP", static_cast<std::uint32_t>(profile.size()));
      out.insert(out.end(), profile.begin(), profile.end());
      if (profile.size() % 2 == 1) out.push_back(0);  // chunks are padded to an even size
    }
    putChunkHeader(out, "ANIM", 6);
    putLe(out, 0, 4);  // background colour
    putLe(out, 0, 2);  // loop count: for ever
    return out;
  }

  void write(const std::uint8_t* bytes, std::size_t size) {
    errno = 0;
    if (std::fwrite(bytes, 1, size, file_.stream()) != size) fail(errno ? std::strerror(errno) : "write failed");
    size_ += size;
  }

  [[noreturn]] void fail(const std::string& why) {
    throw CommandError(ExitCode::OutputImage, "cannot write " + path_ + ": " + why);
  }

  std::string path_;
  AnimationPlan plan_;
  AtomicFile file_;
  WebPConfig config_;
  std::uint64_t size_ = 0;  // bytes in the file
  bool alpha_ = false;      // some frame has transparency
};

}  // namespace

std::unique_ptr<AnimationWriter> openWebpAnimation(const std::string& path, const AnimationPlan& plan) {
  return std::make_unique<WebpWriter>(path, plan);
}

}  // namespace ondamere::cli
