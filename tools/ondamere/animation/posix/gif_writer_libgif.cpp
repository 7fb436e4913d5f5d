// SPDX-License-Identifier: MIT
// An animated GIF through giflib, with a palette of its own for each frame: the frame's own colours
// when it has at most 256 (255 beside transparency), otherwise giflib's median-cut quantizer. A
// pixel with alpha below 128 is transparent; GIF has no partial transparency.
#include <gif_lib.h>

#include <mutex>
#include <unordered_map>

#include "animation/animation_writer.h"
#include "system/atomic_file.h"
#include "commands/exit_status.h"

namespace ondamere::cli {
namespace {

constexpr int kOpaqueFrom = 128;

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

// giflib's quantizer keeps state in a global, so one frame is quantized at a time.
std::mutex quantizerMutex;

void quantize(const Image& frame, int limit, bool transparent, EncodedFrame& out) {
  const std::size_t pixels = frame.pixels.size() / static_cast<std::size_t>(frame.channels);
  std::vector<GifByteType> red(pixels), green(pixels), blue(pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = &frame.pixels[i * static_cast<std::size_t>(frame.channels)];
    red[i] = p[0];
    green[i] = p[1];
    blue[i] = p[2];
  }
  std::vector<GifColorType> colours(256);
  int size = limit;
  out.bytes.resize(pixels);
  {
    std::lock_guard lock(quantizerMutex);
    if (GifQuantizeBuffer(static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height), &size, red.data(),
                          green.data(), blue.data(), out.bytes.data(), colours.data()) != GIF_OK)
      throw std::bad_alloc();
  }
  out.palette.clear();
  for (int c = 0; c < size; ++c) out.palette.insert(out.palette.end(), {colours[c].Red, colours[c].Green, colours[c].Blue});
  if (transparent)
    for (std::size_t i = 0; i < pixels; ++i)
      if (frame.pixels[i * 4 + 3] < kOpaqueFrom) out.bytes[i] = static_cast<std::uint8_t>(limit);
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
    if (!exactPalette(frame, limit, transparent, out)) {
      out.palette.clear();
      quantize(frame, limit, transparent, out);
    }
    if (transparent) out.transparentIndex = 255;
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
