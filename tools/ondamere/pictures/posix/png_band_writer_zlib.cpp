// SPDX-License-Identifier: MIT
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "commands/exit_status.h"
#include "pictures/png_band_writer.h"
#include "pictures/png_row_filter.h"

namespace ondamere::cli {
namespace {

constexpr std::size_t kWindow = 32768;          // deflate's reach back
constexpr std::size_t kChunkData = 1 << 20;     // the most data in one IDAT chunk
constexpr std::size_t kBandWorthBytes = 1 << 19;  // the least a band is worth a thread for

// The single-threaded writer's choices at each level: run-length matches over Paeth rows up to 6,
// the full search over adaptively filtered rows above.
FilterChoice filterFor(int level) { return level <= 6 ? FilterChoice::Paeth : FilterChoice::Adaptive; }
int strategyFor(int level) { return level <= 6 ? Z_RLE : Z_FILTERED; }

// The two-byte zlib header deflate would write for this level and strategy.
void zlibHeader(int level, std::uint8_t out[2]) {
  int levelFlags = 3;
  if (strategyFor(level) >= Z_HUFFMAN_ONLY || level < 2) levelFlags = 0;
  else if (level < 6) levelFlags = 1;
  else if (level == 6) levelFlags = 2;
  unsigned header = (0x78u << 8) | static_cast<unsigned>(levelFlags << 6);
  header += 31 - header % 31;
  out[0] = static_cast<std::uint8_t>(header >> 8);
  out[1] = static_cast<std::uint8_t>(header);
}

void putBigEndian(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value >> 24);
  out[1] = static_cast<std::uint8_t>(value >> 16);
  out[2] = static_cast<std::uint8_t>(value >> 8);
  out[3] = static_cast<std::uint8_t>(value);
}

const Bytef kIdat[4] = {'I', 'D', 'A', 'T'};

// One band's part of the stream: its rows, its deflated bytes (band 0 first holds the zlib header,
// the last band has room for the checksum after its data) and what the chunks need.
struct Band {
  int firstRow = 0;
  int endRow = 0;
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  uLong adler = 1;             // of this band's filtered bytes alone
  z_off_t filteredLength = 0;  // for combining the checksums
  std::vector<uLong> chunkCrcs;  // one per kChunkData of bytes, each over the type and the data
  bool outOfMemory = false;
  const char* failure = nullptr;
};

class Deflater {
 public:
  Deflater(int level) : ok_(deflateInit2(&z_, level, Z_DEFLATED, -15, 8, strategyFor(level)) == Z_OK) {}
  ~Deflater() {
    if (ok_) deflateEnd(&z_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  bool ok() const { return ok_; }
  z_stream& stream() { return z_; }

  // Feeds `length` bytes; false when the output has no room (the bound was wrong).
  bool feed(const std::uint8_t* data, std::size_t length, int flush) {
    z_.next_in = const_cast<Bytef*>(data);
    z_.avail_in = static_cast<uInt>(length);
    const int result = deflate(&z_, flush);
    if (flush == Z_FINISH) return result == Z_STREAM_END;
    return result == Z_OK && z_.avail_in == 0 && z_.avail_out > 0;
  }

 private:
  z_stream z_{};
  bool ok_;
};

void deflateBand(const Image& image, int level, bool first, bool last, Band& band) {
  const std::size_t rowBytes = image.rowBytes();
  const std::size_t bpp = static_cast<std::size_t>(image.channels);
  const FilterChoice choice = filterFor(level);
  const std::vector<std::uint8_t> zeros(rowBytes, 0);
  std::vector<std::uint8_t> filtered(rowBytes + 1);
  auto filter = [&](int r, std::uint8_t* out) {
    filterRow(choice, image.row(r), r > 0 ? image.row(r - 1) : zeros.data(), rowBytes, bpp, out);
  };

  Deflater deflater(level);
  if (!deflater.ok()) {
    band.failure = "the compressor could not start";
    return;
  }
  z_stream& z = deflater.stream();
  if (band.firstRow > 0) {
    // The filtered bytes before the band, so that its matches reach back as one stream's would.
    const int rows = static_cast<int>(std::min<std::size_t>((kWindow + rowBytes) / (rowBytes + 1),
                                                            static_cast<std::size_t>(band.firstRow)));
    std::vector<std::uint8_t> before(static_cast<std::size_t>(rows) * (rowBytes + 1));
    for (int i = 0; i < rows; ++i) filter(band.firstRow - rows + i, before.data() + static_cast<std::size_t>(i) * (rowBytes + 1));
    const std::size_t keep = std::min(kWindow, before.size());
    deflateSetDictionary(&z, before.data() + before.size() - keep, static_cast<uInt>(keep));
  }

  band.filteredLength = static_cast<z_off_t>(band.endRow - band.firstRow) * static_cast<z_off_t>(rowBytes + 1);
  const std::size_t header = first ? 2 : 0;
  const std::size_t room = deflateBound(&z, static_cast<uLong>(band.filteredLength)) + 64;
  band.bytes.reset(new std::uint8_t[header + room + 4]);  // uninitialised: untouched pages cost nothing
  if (first) zlibHeader(level, band.bytes.get());
  z.next_out = band.bytes.get() + header;
  z.avail_out = static_cast<uInt>(room);
  bool fits = true;
  for (int r = band.firstRow; r < band.endRow && fits; ++r) {
    filter(r, filtered.data());
    band.adler = adler32(band.adler, filtered.data(), static_cast<uInt>(filtered.size()));
    fits = deflater.feed(filtered.data(), filtered.size(), Z_NO_FLUSH);
  }
  if (!fits || !deflater.feed(nullptr, 0, last ? Z_FINISH : Z_FULL_FLUSH)) {
    band.failure = "the compressed data outgrew its buffer";
    return;
  }
  band.size = header + room - z.avail_out;
  const uLong typeCrc = crc32(0, kIdat, 4);
  for (std::size_t at = 0; at < band.size; at += kChunkData)
    band.chunkCrcs.push_back(crc32(typeCrc, band.bytes.get() + at, static_cast<uInt>(std::min(kChunkData, band.size - at))));
}

void runBand(const Image& image, int level, bool first, bool last, Band& band) {
  try {
    deflateBand(image, level, first, last, band);
  } catch (const std::bad_alloc&) {
    band.outOfMemory = true;
  }
}

class ChunkWriter {
 public:
  ChunkWriter(std::FILE* file, const std::string& path) : file_(file), path_(path) {}

  void raw(const void* data, std::size_t length) {
    if (length > 0 && std::fwrite(data, 1, length, file_) != length)
      throw CommandError(ExitCode::OutputImage, "cannot write " + path_ + ": " + std::strerror(errno));
  }
  // A chunk whose CRC over its type and data is already known.
  void chunk(const char type[4], const std::uint8_t* data, std::size_t length, uLong crc) {
    std::uint8_t head[8];
    putBigEndian(head, static_cast<std::uint32_t>(length));
    std::memcpy(head + 4, type, 4);
    raw(head, 8);
    raw(data, length);
    std::uint8_t tail[4];
    putBigEndian(tail, static_cast<std::uint32_t>(crc));
    raw(tail, 4);
  }
  void chunk(const char type[4], const std::uint8_t* data, std::size_t length) {
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (length > 0) crc = crc32(crc, data, static_cast<uInt>(length));  // a null buffer would reset it
    chunk(type, data, length, crc);
  }

 private:
  std::FILE* file_;
  const std::string& path_;
};

}  // namespace

int bandsFor(const Image& image, int threads) {
  const std::size_t worth = image.pixels.size() / kBandWorthBytes;
  return static_cast<int>(std::clamp<std::size_t>(worth, 1, static_cast<std::size_t>(std::clamp(threads, 1, image.height))));
}

void writePngInBands(std::FILE* file, const std::string& path, const Image& image, int level, int bands,
                     const std::vector<PngChunk>& chunks) {
  const int count = std::clamp(bands, 1, std::max(image.height, 1));
  std::vector<Band> parts(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    parts[static_cast<std::size_t>(k)].firstRow = static_cast<int>(static_cast<long long>(image.height) * k / count);
    parts[static_cast<std::size_t>(k)].endRow = static_cast<int>(static_cast<long long>(image.height) * (k + 1) / count);
  }
  {
    std::vector<std::thread> workers;
    for (int k = 1; k < count; ++k) {
      Band& band = parts[static_cast<std::size_t>(k)];
      const bool last = k == count - 1;
      try {
        workers.emplace_back(runBand, std::cref(image), level, false, last, std::ref(band));
      } catch (const std::system_error&) {
        runBand(image, level, false, last, band);  // no thread to be had: this one does it
      }
    }
    runBand(image, level, true, count == 1, parts[0]);
    for (std::thread& worker : workers) worker.join();
  }
  uLong adler = parts[0].adler;
  for (const Band& band : parts) {
    if (band.outOfMemory) throw std::bad_alloc();
    if (band.failure) throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + band.failure);
    if (&band != &parts[0]) adler = adler32_combine(adler, band.adler, band.filteredLength);
  }

  ChunkWriter out(file, path);
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.raw(kSignature, 8);
  std::uint8_t header[13];
  putBigEndian(header, static_cast<std::uint32_t>(image.width));
  putBigEndian(header + 4, static_cast<std::uint32_t>(image.height));
  header[8] = 8;                                // bits per sample
  header[9] = image.channels == 4 ? 6 : 2;      // RGBA or RGB
  header[10] = header[11] = header[12] = 0;     // deflate, adaptive filtering, no interlace
  out.chunk("IHDR", header, sizeof header);
  for (const PngChunk& extra : chunks) out.chunk(extra.type.data(), extra.data.data(), extra.data.size());

  Band& final = parts.back();
  putBigEndian(final.bytes.get() + final.size, static_cast<std::uint32_t>(adler));
  const uLong checksumCrc = crc32(0, final.bytes.get() + final.size, 4);
  for (Band& band : parts) {
    for (std::size_t i = 0; i < band.chunkCrcs.size(); ++i) {
      const std::size_t at = i * kChunkData;
      std::size_t length = std::min(kChunkData, band.size - at);
      uLong crc = band.chunkCrcs[i];
      if (&band == &final && i + 1 == band.chunkCrcs.size()) {
        crc = crc32_combine(crc, checksumCrc, 4);  // the checksum rides in the last chunk
        length += 4;
      }
      out.chunk("IDAT", band.bytes.get() + at, length, crc);
    }
  }
  out.chunk("IEND", nullptr, 0);
}

}  // namespace ondamere::cli
