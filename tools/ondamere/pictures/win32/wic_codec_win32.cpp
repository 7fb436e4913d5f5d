// SPDX-License-Identifier: MIT
// PNG and JPEG of the Windows build through the Windows Imaging Component, a system library, so
// that ondamere.exe imports only the system's DLLs. Decoded pixels come out as 8-bit RGBA rows and
// are cut down to what image_io.h promises; which channels a PNG has is read from its own header.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "pictures/codecs.h"
#include "pictures/image_io.h"
#include "pictures/win32/embedded_metadata.h"
#include "pictures/win32/wic_session.h"

namespace ondamere::cli {
namespace {

using wic::check;
using wic::ComPtr;
using wic::ComScope;
using wic::createFactory;
using wic::describe;
using WicError = wic::Error;

std::vector<BYTE> readAll(std::FILE* file) {
  std::vector<BYTE> bytes;
  BYTE chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  if (std::ferror(file)) throw WicError{"reading the file", E_FAIL};
  return bytes;
}

// What the PNG header says: its colour type and bit depth, and whether a tRNS chunk precedes the
// image data.
struct PngTraits {
  int colorType = -1;
  int depth = 0;
  bool transparentColour = false;
};

std::uint32_t bigEndian32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

PngTraits pngTraits(const std::vector<BYTE>& bytes) {
  PngTraits traits;
  if (bytes.size() >= 26 && std::memcmp(&bytes[12], "IHDR", 4) == 0) {
    traits.depth = bytes[24];
    traits.colorType = bytes[25];
  }
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    std::uint32_t length = bigEndian32(&bytes[at]);
    const BYTE* type = &bytes[at + 4];
    if (std::memcmp(type, "IDAT", 4) == 0) break;
    if (std::memcmp(type, "tRNS", 4) == 0) traits.transparentColour = true;
    if (length > bytes.size() - at - 8) break;
    at += std::size_t{12} + length;
  }
  return traits;
}

constexpr int kPngColour = 2;  // colour-type bits
constexpr int kPngAlpha = 4;

// Decodes the first frame as 8-bit RGBA and keeps `channels` of each pixel: 1 keeps red (the grey
// of a grey image), 3 drops alpha.
Image decodeFrame(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, int channels, UINT width,
                  UINT height) {
  ComPtr<IWICFormatConverter> converter;
  check(factory->CreateFormatConverter(&converter), "creating a converter");
  check(converter->Initialize(frame, GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone, nullptr, 0.0,
                              WICBitmapPaletteTypeCustom),
        "converting the pixels");
  Image image;
  image.allocate(static_cast<int>(width), static_cast<int>(height), channels);
  std::vector<BYTE> row(std::size_t{width} * 4);
  for (UINT y = 0; y < height; ++y) {
    WICRect rect{0, static_cast<INT>(y), static_cast<INT>(width), 1};
    check(converter->CopyPixels(&rect, width * 4, static_cast<UINT>(row.size()), row.data()), "decoding");
    std::uint8_t* out = image.row(static_cast<int>(y));
    for (UINT x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) *out++ = row[std::size_t{x} * 4 + static_cast<std::size_t>(c)];
  }
  return image;
}

// A 16-bit layout read as the decoder gives it: samples a pixel, and which of them is alpha (-1:
// none). Grey is one sample, standing for red, green and blue.
struct WideLayout {
  int samples;
  int alpha;
};

std::optional<WideLayout> wideLayout(const WICPixelFormatGUID& format) {
  if (IsEqualGUID(format, GUID_WICPixelFormat16bppGray)) return WideLayout{1, -1};
  if (IsEqualGUID(format, GUID_WICPixelFormat48bppRGB)) return WideLayout{3, -1};
  if (IsEqualGUID(format, GUID_WICPixelFormat64bppRGBA)) return WideLayout{4, 3};
  return std::nullopt;
}

// 16 bits to 8, rounded to nearest, as the other build's PNG reader scales them (libpng), so that
// both read a 16-bit file alike; the system converter's reduction is not the same everywhere.
std::uint8_t scale16(unsigned value) { return static_cast<std::uint8_t>((value * 255 + 32895) >> 16); }

// Decodes a 16-bit frame in its own layout (samples little-endian) and keeps `channels` of each
// pixel as decodeFrame does.
Image decodeWideFrame(IWICBitmapFrameDecode* frame, WideLayout layout, int channels, UINT width, UINT height) {
  Image image;
  image.allocate(static_cast<int>(width), static_cast<int>(height), channels);
  const std::size_t pixelBytes = 2 * static_cast<std::size_t>(layout.samples);
  std::vector<BYTE> row(std::size_t{width} * pixelBytes);
  for (UINT y = 0; y < height; ++y) {
    WICRect rect{0, static_cast<INT>(y), static_cast<INT>(width), 1};
    check(frame->CopyPixels(&rect, static_cast<UINT>(row.size()), static_cast<UINT>(row.size()), row.data()),
          "decoding");
    std::uint8_t* out = image.row(static_cast<int>(y));
    for (UINT x = 0; x < width; ++x) {
      const BYTE* in = &row[std::size_t{x} * pixelBytes];
      for (int c = 0; c < channels; ++c) {
        int sample = c == 3 ? layout.alpha : layout.samples == 1 ? 0 : c;
        const BYTE* at = in + 2 * sample;
        *out++ = scale16(static_cast<unsigned>(at[0] | at[1] << 8));
      }
    }
  }
  return image;
}

enum class Container { Png, Jpeg };

Image read(std::FILE* file, const std::string& path, Want want, ExitCode failure, Container container) {
  const char* kind = container == Container::Png ? "PNG" : "JPEG";
  ComScope com;
  try {
    std::vector<BYTE> bytes = readAll(file);
    ComPtr<IWICImagingFactory> factory = createFactory();
    ComPtr<IWICStream> stream;
    check(factory->CreateStream(&stream), "creating a stream");
    check(stream->InitializeFromMemory(bytes.data(), static_cast<DWORD>(bytes.size())), "opening the data");
    ComPtr<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder),
          "reading the header");
    ComPtr<IWICBitmapFrameDecode> frame;
    check(decoder->GetFrame(0, &frame), "reading the first frame");
    UINT width = 0, height = 0;
    check(frame->GetSize(&width, &height), "reading the size");
    if (width > kMaxImageSide || height > kMaxImageSide)
      throw CommandError(failure, path + ": larger than 32767 pixels on a side");
    WICPixelFormatGUID format{};
    check(frame->GetPixelFormat(&format), "reading the pixel format");

    bool grey = false, alpha = false, sixteenBits = false;
    if (container == Container::Png) {
      PngTraits traits = pngTraits(bytes);
      grey = (traits.colorType & kPngColour) == 0;
      alpha = (traits.colorType & kPngAlpha) != 0 || traits.transparentColour;
      sixteenBits = traits.depth == 16;
    } else {
      grey = IsEqualGUID(format, GUID_WICPixelFormat8bppGray);
      if (IsEqualGUID(format, GUID_WICPixelFormat32bppCMYK))
        throw CommandError(failure, path + ": a CMYK JPEG, which is not supported");
    }
    if (want == Want::Grey && !grey) throw CommandError(failure, path + ": not a greyscale image");
    int channels = want == Want::Grey ? 1 : alpha ? 4 : 3;
    // 16-bit samples are scaled here when the decoder gives them in a layout read above (with the
    // alpha that is wanted); anything else goes through the system's converter.
    std::optional<WideLayout> wide = sixteenBits ? wideLayout(format) : std::nullopt;
    if (wide && (channels < 4 || wide->alpha >= 0))
      return decodeWideFrame(frame.Get(), *wide, channels, width, height);
    return decodeFrame(factory.Get(), frame.Get(), channels, width, height);
  } catch (const WicError& e) {
    throw CommandError(failure, path + ": damaged " + kind + " file (" + describe(e) + ")");
  }
}

void write(std::FILE* file, const std::string& path, const Image& image, Container container, int quality,
           const Metadata& metadata) {
  ComScope com;
  try {
    ComPtr<IWICImagingFactory> factory = createFactory();
    ComPtr<IStream> memory;
    check(CreateStreamOnHGlobal(nullptr, TRUE, &memory), "creating a stream");
    ComPtr<IWICBitmapEncoder> encoder;
    check(factory->CreateEncoder(container == Container::Png ? GUID_ContainerFormatPng : GUID_ContainerFormatJpeg,
                                 nullptr, &encoder),
          "creating the encoder");
    check(encoder->Initialize(memory.Get(), WICBitmapEncoderNoCache), "starting the encoder");
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    check(encoder->CreateNewFrame(&frame, &options), "creating a frame");
    if (container == Container::Jpeg) {
      PROPBAG2 name{};
      name.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
      VARIANT value;
      VariantInit(&value);
      value.vt = VT_R4;
      value.fltVal = static_cast<float>(std::clamp(quality, 1, 100)) / 100.0f;
      check(options->Write(1, &name, &value), "setting the quality");
    }
    check(frame->Initialize(options.Get()), "starting the frame");
    check(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height)), "setting the size");
    const bool alpha = image.channels == 4;
    const WICPixelFormatGUID wanted = alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    WICPixelFormatGUID format = wanted;
    check(frame->SetPixelFormat(&format), "setting the pixel format");
    if (!IsEqualGUID(format, wanted)) throw WicError{"setting the pixel format", E_NOTIMPL};

    const std::size_t bytesPerPixel = alpha ? 4 : 3;
    const std::size_t stride = (static_cast<std::size_t>(image.width) * bytesPerPixel + 3) & ~std::size_t{3};
    std::vector<BYTE> row(stride);
    for (int y = 0; y < image.height; ++y) {
      const std::uint8_t* in = image.row(y);
      for (int x = 0; x < image.width; ++x, in += image.channels) {
        BYTE* out = &row[static_cast<std::size_t>(x) * bytesPerPixel];
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        if (alpha) out[3] = in[3];
      }
      check(frame->WritePixels(1, static_cast<UINT>(stride), static_cast<UINT>(stride), row.data()), "encoding");
    }
    check(frame->Commit(), "finishing the frame");
    check(encoder->Commit(), "finishing the file");

    HGLOBAL global = nullptr;
    check(GetHGlobalFromStream(memory.Get(), &global), "reading the encoded data");
    STATSTG stat{};
    check(memory->Stat(&stat, STATFLAG_NONAME), "reading the encoded size");
    const auto* data = static_cast<const std::uint8_t*>(GlobalLock(global));
    if (!data) throw WicError{"reading the encoded data", E_OUTOFMEMORY};
    const std::size_t size = static_cast<std::size_t>(stat.cbSize.QuadPart);
    std::vector<std::uint8_t> withMetadata;
    try {
      if (!metadata.empty())
        withMetadata = container == Container::Png ? pngWithMetadata(data, size, metadata)
                                                   : jpegWithMetadata(data, size, metadata);
    } catch (...) {
      GlobalUnlock(global);
      throw;
    }
    const bool written = withMetadata.empty()
                             ? std::fwrite(data, 1, size, file) == size
                             : std::fwrite(withMetadata.data(), 1, withMetadata.size(), file) == withMetadata.size();
    GlobalUnlock(global);
    if (!written) throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": write failed");
  } catch (const WicError& e) {
    throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + describe(e));
  }
}

}  // namespace

Image readPng(std::FILE* file, const std::string& path, Want want, ExitCode failure) {
  return read(file, path, want, failure, Container::Png);
}

// No colours are converted through a profile here: `profileNow` is left alone.
Image readJpeg(std::FILE* file, const std::string& path, Want want, ExitCode failure,
               std::optional<std::vector<std::uint8_t>>* /*profileNow*/) {
  return read(file, path, want, failure, Container::Jpeg);
}

// The system's PNG encoder chooses its own compression.
void writePng(std::FILE* file, const std::string& path, const Image& image, int /*level*/, int /*threads*/,
              const Metadata& metadata) {
  write(file, path, image, Container::Png, 0, metadata);
}

void writeJpeg(std::FILE* file, const std::string& path, const Image& image, int quality, const Metadata& metadata) {
  write(file, path, image, Container::Jpeg, quality, metadata);
}

}  // namespace ondamere::cli
