// SPDX-License-Identifier: MIT
// Still WebP through libwebp, lossy or lossless, with alpha; the profile, EXIF and XMP in their
// chunks through libwebp's muxer.
#include <webp/decode.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "pictures/codecs.h"
#include "pictures/image_io.h"
#include "pictures/picture_limits.h"

namespace ondamere::cli {

Image readWebp(std::FILE* file, const std::string& path, Want want, ExitCode failure) {
  const std::vector<std::uint8_t> bytes = readWhole(file);
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
    throw CommandError(failure, path + ": damaged WebP file (no picture header)");
  if (features.has_animation) throw CommandError(failure, path + ": an animated WebP, which is not supported");
  if (features.width > kMaxImageSide || features.height > kMaxImageSide)
    throw CommandError(failure, path + ": larger than 32767 pixels on a side");
  checkPixelLimit(path, static_cast<std::uint64_t>(features.width), static_cast<std::uint64_t>(features.height), failure);
  const bool grey = want == Want::Grey;
  // Into libwebp's own buffer, whose pages are taken only as rows are decoded: a file that
  // declares a large picture and ends early costs little.
  int width = 0, height = 0;
  const bool alpha = features.has_alpha && !grey;
  const std::unique_ptr<std::uint8_t, void (*)(void*)> decoded(
      alpha ? WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height) : WebPDecodeRGB(bytes.data(), bytes.size(), &width, &height),
      WebPFree);
  if (!decoded || width != features.width || height != features.height)
    throw CommandError(failure, path + ": damaged WebP file (its data does not decode)");
  Image image;
  image.allocate(width, height, alpha ? 4 : 3);
  std::memcpy(image.pixels.data(), decoded.get(), image.pixels.size());
  if (!grey) return image;
  // WebP stores colour only: a mask is a picture whose three channels agree.
  Image mask;
  mask.allocate(image.width, image.height, 1);
  for (std::size_t i = 0; i < mask.pixels.size(); ++i) {
    const std::uint8_t* p = image.pixels.data() + 3 * i;
    if (p[0] != p[1] || p[1] != p[2]) throw CommandError(failure, path + ": not a greyscale image");
    mask.pixels[i] = p[0];
  }
  return mask;
}

void writeWebp(std::FILE* file, const std::string& path, const Image& image, int quality, const Metadata& metadata) {
  if (image.width > WEBP_MAX_DIMENSION || image.height > WEBP_MAX_DIMENSION)
    throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": WebP takes at most 16383 pixels on a side");
  std::uint8_t* encoded = nullptr;
  const int stride = static_cast<int>(image.rowBytes());
  const bool alpha = image.channels == 4;
  std::size_t size = 0;
  if (quality >= 100)
    size = alpha ? WebPEncodeLosslessRGBA(image.pixels.data(), image.width, image.height, stride, &encoded)
                 : WebPEncodeLosslessRGB(image.pixels.data(), image.width, image.height, stride, &encoded);
  else
    size = alpha ? WebPEncodeRGBA(image.pixels.data(), image.width, image.height, stride, static_cast<float>(quality), &encoded)
                 : WebPEncodeRGB(image.pixels.data(), image.width, image.height, stride, static_cast<float>(quality), &encoded);
  const std::unique_ptr<std::uint8_t, void (*)(void*)> owned(encoded, WebPFree);
  if (size == 0) throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": the WebP encoder failed");
  const std::unique_ptr<WebPMux, void (*)(WebPMux*)> mux(WebPMuxNew(), WebPMuxDelete);
  if (!mux) throw std::bad_alloc();
  const WebPData picture{encoded, size};
  bool ok = WebPMuxSetImage(mux.get(), &picture, 0) == WEBP_MUX_OK;
  auto chunk = [&](const char* name, const std::uint8_t* data, std::size_t length) {
    const WebPData block{data, length};
    if (length > 0) ok = ok && WebPMuxSetChunk(mux.get(), name, &block, 0) == WEBP_MUX_OK;
  };
  chunk("ICCP", metadata.icc.data(), metadata.icc.size());
  chunk("EXIF", metadata.exif.data(), metadata.exif.size());
  chunk("XMP ", reinterpret_cast<const std::uint8_t*>(metadata.xmp.data()), metadata.xmp.size());
  WebPData assembled{nullptr, 0};
  ok = ok && WebPMuxAssemble(mux.get(), &assembled) == WEBP_MUX_OK;
  const std::unique_ptr<std::uint8_t, void (*)(void*)> whole(const_cast<std::uint8_t*>(assembled.bytes), WebPFree);
  if (!ok) throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": the WebP muxer failed");
  if (std::fwrite(assembled.bytes, 1, assembled.size, file) != assembled.size)
    throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + std::strerror(errno));
}

}  // namespace ondamere::cli
