// SPDX-License-Identifier: MIT
// An animated GIF through giflib, with a palette of its own for each frame: the frame's own colours
// when it has at most 256 (255 beside transparency), otherwise libimagequant's. A pixel with alpha
// below 128 is transparent; GIF has no partial transparency.
#include <gif_lib.h>
#include <libimagequant.h>

#include <memory>
#include <unordered_map>

#include "animation/animation_writer.h"
#include "system/atomic_file.h"
#include "commands/exit_status.h"

namespace ondamere::cli {
namespace {

constexpr int kOpaqueFrom = 128;
constexpr int kQuantizerSpeed = 7;  // libimagequant's 1 (slowest) to 10

int writeToStream(GifFileType* gif, const GifByteType* bytes, int length) {
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(length), static_cast<std::FILE*>(gif->UserData)));
}

// The frame's own colours, or nothing when there are more than `limit`.
bool exactPalette(const Image& frame, int limit, bool transparent, EncodedFrame& out) {
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  const std::size_t pixels = frame.pixels.size() / static_cast<std::size_t>(frame.channels);
  out.bytes.resize(pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = &frame.pixels[i * static_cast<std::size_t>(frame.channels)];
    if (transparent && p[3] < kOpaqueFrom) {
      out.bytes[i] = static_cast<std::uint8_t>(limit);
      continue;
    }
    const std::uint32_t colour = p[0] | p[1] << 8 | p[2] << 16;
    auto [found, added] = index.try_emplace(colour, static_cast<std::uint8_t>(index.size()));
    if (added) {
      if (index.size() > static_cast<std::size_t>(limit)) return false;
      out.palette.insert(out.palette.end(), p, p + 3);
    }
    out.bytes[i] = found->second;
  }
  return true;
}

// Any other frame through libimagequant: a palette for the frame's colours as the eye weighs them,
// and the pixels mapped onto it with error diffusion unless `dither` is off. Transparent pixels go
// in as one transparent colour, which takes one entry of the palette.
struct LiqFree {
  void operator()(liq_attr* a) const { liq_attr_destroy(a); }
  void operator()(liq_image* i) const { liq_image_destroy(i); }
  void operator()(liq_result* r) const { liq_result_destroy(r); }
};

void quantize(const Image& frame, bool transparent, bool dither, EncodedFrame& out) {
  const std::size_t pixels = frame.pixels.size() / static_cast<std::size_t>(frame.channels);
  std::vector<std::uint8_t> rgba(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = &frame.pixels[i * static_cast<std::size_t>(frame.channels)];
    std::uint8_t* q = &rgba[i * 4];
    if (transparent && p[3] < kOpaqueFrom) continue;  // transparent black
    q[0] = p[0];
    q[1] = p[1];
    q[2] = p[2];
    q[3] = 255;
  }
  const std::unique_ptr<liq_attr, LiqFree> attr(liq_attr_create());
  if (!attr) throw std::bad_alloc();
  // The fastest speed that keeps its contrast maps: half the time of the default for the same
  // fidelity; faster ones lose 2 dB once dithered.
  liq_set_speed(attr.get(), kQuantizerSpeed);
  const std::unique_ptr<liq_image, LiqFree> image(
      liq_image_create_rgba(attr.get(), rgba.data(), frame.width, frame.height, 0));
  if (!image) throw std::bad_alloc();
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK) throw std::bad_alloc();
  const std::unique_ptr<liq_result, LiqFree> result(raw);
  liq_set_dithering_level(result.get(), dither ? 1.0f : 0.0f);
  out.bytes.resize(pixels);
  if (liq_write_remapped_image(result.get(), image.get(), out.bytes.data(), out.bytes.size()) != LIQ_OK)
    throw std::bad_alloc();
  const liq_palette* palette = liq_get_palette(result.get());
  for (unsigned c = 0; c < palette->count; ++c) {
    const liq_color& colour = palette->entries[c];
    out.palette.insert(out.palette.end(), {colour.r, colour.g, colour.b});
    if (colour.a < kOpaqueFrom) out.transparentIndex = static_cast<int>(c);
  }
}

class GifWriter : public AnimationWriter {
 public:
  GifWriter(const std::string& path, const AnimationPlan& plan) : path_(path), plan_(plan), file_(path) {
    int error = 0;
    gif_ = EGifOpen(file_.stream(), writeToStream, &error);
    if (!gif_) fail(error);
    EGifSetGifVersion(gif_, true);
  }
  ~GifWriter() override {
    if (gif_) EGifCloseFile(gif_, nullptr);
  }

  EncodedFrame encode(Image frame, int) override {
    EncodedFrame out;
    bool transparent = false;
    if (frame.channels == 4)
      for (std::size_t i = 3; i < frame.pixels.size() && !transparent; i += 4) transparent = frame.pixels[i] < kOpaqueFrom;
    const int limit = transparent ? 255 : 256;
    if (exactPalette(frame, limit, transparent, out)) {
      if (transparent) out.transparentIndex = 255;
    } else {
      out = {};
      quantize(frame, transparent, plan_.dither, out);
    }
    return out;
  }

  void append(EncodedFrame frame, int index) override {
    if (index == 0) begin();
    const bool transparent = frame.transparentIndex >= 0;
    GraphicsControlBlock control{};
    control.DisposalMode = transparent ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(frameStart(index + 1, plan_.fps, 100) - frameStart(index, plan_.fps, 100));
    control.TransparentColor = transparent ? frame.transparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));

    int colours = 2;  // a power of two, with room for the transparent index
    while (colours * 3 < static_cast<int>(frame.palette.size()) || colours <= frame.transparentIndex) colours *= 2;
    frame.palette.resize(static_cast<std::size_t>(colours) * 3, 0);
    ColorMapObject* map = GifMakeMapObject(colours, reinterpret_cast<const GifColorType*>(frame.palette.data()));
    if (!map) throw std::bad_alloc();
    const int described = EGifPutImageDesc(gif_, 0, 0, plan_.width, plan_.height, false, map);
    GifFreeMapObject(map);
    check(described);
    for (int y = 0; y < plan_.height; ++y)
      check(EGifPutLine(gif_, frame.bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(plan_.width),
                        plan_.width));
  }

  void commit() override {
    int error = 0;
    const int closed = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (closed != GIF_OK) fail(error);
    file_.commit();
  }

 private:
  void begin() {
    check(EGifPutScreenDesc(gif_, plan_.width, plan_.height, 8, 0, nullptr));
    // Played for ever: the application extension that every viewer knows.
    static const GifByteType kLoopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kForever[] = {1, 0, 0};
    check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(gif_, sizeof kLoopName, kLoopName));
    check(EGifPutExtensionBlock(gif_, sizeof kForever, kForever));
    check(EGifPutExtensionTrailer(gif_));
  }

  void check(int result) {
    if (result != GIF_OK) fail(gif_->Error);
  }
  [[noreturn]] void fail(int error) {
    const char* text = GifErrorString(error);
    throw CommandError(ExitCode::OutputImage, "cannot write " + path_ + ": " + (text ? text : "GIF error"));
  }

  std::string path_;
  AnimationPlan plan_;
  AtomicFile file_;
  GifFileType* gif_ = nullptr;
};

}  // namespace

std::unique_ptr<AnimationWriter> openGifAnimation(const std::string& path, const AnimationPlan& plan) {
  return std::make_unique<GifWriter>(path, plan);
}

}  // namespace ondamere::cli
