// SPDX-License-Identifier: MIT
// An animated PNG: each frame is compressed as a PNG of its own (on the encoding threads), and its
// image data goes into the animation, the first frame's as IDAT (what a viewer without animation
// support shows), the others' as fdAT behind a frame control chunk. The chunks are written through
// libpng.
#include <png.h>
#include <stdio.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "animation/animation_writer.h"
#include "system/atomic_file.h"
#include "pictures/codecs.h"
#include "pictures/png_chunks.h"
#include "commands/exit_status.h"

namespace ondamere::cli {
namespace {

constexpr std::size_t kChunkData = 1 << 20;  // image data per chunk

void putUint32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void putUint16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}
std::uint32_t getUint32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The concatenated IDAT data of a complete PNG file.
std::vector<std::uint8_t> imageData(const std::vector<std::uint8_t>& png) {
  std::vector<std::uint8_t> data;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = getUint32(&png[at]);
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0)
      data.insert(data.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                  png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    at += 12 + length;
  }
  return data;
}

// A frame compressed as a PNG file in memory.
std::vector<std::uint8_t> compressFrame(const Image& frame, int level, int threads) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = ::open_memstream(&buffer, &size);
  if (!memory) throw std::bad_alloc();
  struct Release {
    std::FILE*& memory;
    char*& buffer;
    ~Release() {
      if (memory) std::fclose(memory);
      std::free(buffer);
    }
  } release{memory, buffer};
  writePng(memory, "a frame", frame, level, threads, {});
  std::fclose(memory);
  memory = nullptr;
  return imageData(std::vector<std::uint8_t>(buffer, buffer + size));
}

struct ChunkStream {
  png_structp png = nullptr;
  char message[256] = "";
};

void PNGCBAPI onError(png_structp png, png_const_charp message) {
  auto* stream = static_cast<ChunkStream*>(png_get_error_ptr(png));
  std::snprintf(stream->message, sizeof stream->message, "%s", message);
  png_longjmp(png, 1);
}
void PNGCBAPI onWarning(png_structp, png_const_charp) {}

bool putSignature(ChunkStream& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_write_sig(s.png);
  return true;
}

bool putChunk(ChunkStream& s, const char* name, const std::uint8_t* data, std::size_t size) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_write_chunk(s.png, reinterpret_cast<png_const_bytep>(name), data, size);
  return true;
}

class ApngWriter : public AnimationWriter {
 public:
  ApngWriter(const std::string& path, const AnimationPlan& plan) : path_(path), plan_(plan), file_(path) {
    stream_.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &stream_, onError, onWarning);
    if (!stream_.png) throw std::bad_alloc();
    png_init_io(stream_.png, file_.stream());
  }
  ~ApngWriter() override { png_destroy_write_struct(&stream_.png, nullptr); }

  EncodedFrame encode(Image frame, int) override {
    EncodedFrame encoded;
    encoded.bytes = compressFrame(frame, plan_.pngLevel, plan_.pngThreads);
    return encoded;
  }

  void append(EncodedFrame frame, int index) override {
    if (index == 0) begin();
    std::vector<std::uint8_t> control;
    putUint32(control, sequence_++);
    putUint32(control, static_cast<std::uint32_t>(plan_.width));
    putUint32(control, static_cast<std::uint32_t>(plan_.height));
    putUint32(control, 0);  // x offset
    putUint32(control, 0);  // y offset
    putUint16(control, 1);  // delay: 1 / fps seconds
    putUint16(control, static_cast<std::uint16_t>(plan_.fps));
    control.push_back(0);  // dispose: none (the next frame covers it)
    control.push_back(0);  // blend: source (replaces alpha too)
    chunk("fcTL", control);
    for (std::size_t at = 0; at < frame.bytes.size() || at == 0; at += kChunkData) {
      const std::size_t n = std::min(kChunkData, frame.bytes.size() - at);
      std::vector<std::uint8_t> data;
      if (index > 0) putUint32(data, sequence_++);
      data.insert(data.end(), frame.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  frame.bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
      chunk(index == 0 ? "IDAT" : "fdAT", data);
      if (n == 0) break;
    }
  }

  void commit() override {
    chunk("IEND", {});
    file_.commit();
  }

 private:
  void begin() {
    if (!putSignature(stream_)) fail();
    std::vector<std::uint8_t> header;
    putUint32(header, static_cast<std::uint32_t>(plan_.width));
    putUint32(header, static_cast<std::uint32_t>(plan_.height));
    header.push_back(8);                          // bits per channel
    header.push_back(plan_.channels == 4 ? 6 : 2);  // RGBA or RGB
    header.push_back(0);                          // deflate
    header.push_back(0);                          // adaptive filtering
    header.push_back(0);                          // not interlaced
    chunk("IHDR", header);
    Metadata profile;
    profile.icc = plan_.profile;
    for (const PngChunk& iccp : metadataChunks(profile)) chunk(std::string(iccp.type.data(), 4).c_str(), iccp.data);
    std::vector<std::uint8_t> animation;
    putUint32(animation, static_cast<std::uint32_t>(plan_.frames));
    putUint32(animation, 0);  // played for ever
    chunk("acTL", animation);
  }

  void chunk(const char* name, const std::vector<std::uint8_t>& data) {
    if (!putChunk(stream_, name, data.data(), data.size())) fail();
  }

  [[noreturn]] void fail() { throw CommandError(ExitCode::OutputImage, "cannot write " + path_ + ": " + stream_.message); }

  std::string path_;
  AnimationPlan plan_;
  AtomicFile file_;
  ChunkStream stream_;
  std::uint32_t sequence_ = 0;
};

}  // namespace

std::unique_ptr<AnimationWriter> openApng(const std::string& path, const AnimationPlan& plan) {
  return std::make_unique<ApngWriter>(path, plan);
}

}  // namespace ondamere::cli
