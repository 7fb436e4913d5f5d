// SPDX-License-Identifier: MIT
// HEIC/HEIF and AVIF through libheif: the primary image, with alpha, 8 to 12 bits in (turned by
// the file's own rotation and mirroring, as libheif applies them), 8 bits out; the profile, EXIF
// and XMP go in through libheif's own calls.
#include <libheif/heif.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <memory>

#include "pictures/codecs.h"
#include "pictures/image_io.h"
#include "pictures/picture_limits.h"

namespace ondamere::cli {
namespace {

struct HeifFree {
  void operator()(heif_context* p) const { heif_context_free(p); }
  void operator()(heif_image_handle* p) const { heif_image_handle_release(p); }
  void operator()(heif_image* p) const { heif_image_release(p); }
  void operator()(heif_encoder* p) const { heif_encoder_release(p); }
};
using Context = std::unique_ptr<heif_context, HeifFree>;
using Handle = std::unique_ptr<heif_image_handle, HeifFree>;
using Picture = std::unique_ptr<heif_image, HeifFree>;
using Encoder = std::unique_ptr<heif_encoder, HeifFree>;

// libheif's codecs, registered once for the process.
Context newContext() {
  static const bool ready = heif_init(nullptr).code == heif_error_Ok;
  (void)ready;
  Context context(heif_context_alloc());
  if (!context) throw std::bad_alloc();
  return context;
}

void check(heif_error error, ExitCode code, const std::string& what) {
  if (error.code != heif_error_Ok) throw CommandError(code, what + " (" + error.message + ")");
}

}  // namespace

Image readHeif(std::FILE* file, const std::string& path, Want want, ExitCode failure) {
  const std::vector<std::uint8_t> bytes = readWhole(file);
  const Context context = newContext();
  const std::string damaged = path + ": damaged HEIF file";
  check(heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr), failure, damaged);
  heif_image_handle* primary = nullptr;
  check(heif_context_get_primary_image_handle(context.get(), &primary), failure, damaged);
  const Handle handle(primary);
  const int width = heif_image_handle_get_width(handle.get()), height = heif_image_handle_get_height(handle.get());
  if (width <= 0 || height <= 0) throw CommandError(failure, damaged + " (no picture size)");
  if (width > kMaxImageSide || height > kMaxImageSide)
    throw CommandError(failure, path + ": larger than 32767 pixels on a side");
  checkPixelLimit(path, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), failure);
  const int bits = heif_image_handle_get_luma_bits_per_pixel(handle.get());
  const bool grey = want == Want::Grey;
  const bool alpha = !grey && heif_image_handle_has_alpha_channel(handle.get());
  const bool deep = bits > 8;
  if (deep) noteEightBits(path);
  const heif_chroma chroma = grey    ? heif_chroma_monochrome
                             : deep  ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
                                     : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
  heif_image* decoded = nullptr;
  check(heif_decode_image(handle.get(), &decoded, grey ? heif_colorspace_monochrome : heif_colorspace_RGB, chroma, nullptr),
        failure, damaged);
  const Picture picture(decoded);
  const heif_channel channel = grey ? heif_channel_Y : heif_channel_interleaved;
  int stride = 0;
  const std::uint8_t* plane = heif_image_get_plane_readonly(picture.get(), channel, &stride);
  const int shownWidth = heif_image_get_width(picture.get(), channel), shownHeight = heif_image_get_height(picture.get(), channel);
  if (!plane || shownWidth <= 0 || shownHeight <= 0) throw CommandError(failure, damaged + " (no pixels)");
  const bool turned = shownWidth == height && shownHeight == width;
  if (!(shownWidth == width && shownHeight == height) && !turned)
    throw CommandError(failure, damaged + " (it declares " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels and holds " + std::to_string(shownWidth) + " x " + std::to_string(shownHeight) + ")");
  const int planeBits = heif_image_get_bits_per_pixel_range(picture.get(), channel);
  Image image;
  image.allocate(shownWidth, shownHeight, grey ? 1 : alpha ? 4 : 3);
  const std::size_t samples = image.rowBytes();
  const unsigned top = (1u << planeBits) - 1;
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* from = plane + static_cast<std::size_t>(stride) * static_cast<std::size_t>(y);
    std::uint8_t* to = image.row(y);
    if (planeBits <= 8) {
      std::memcpy(to, from, samples);
      continue;
    }
    for (std::size_t i = 0; i < samples; ++i) {
      const unsigned v = from[2 * i] | unsigned{from[2 * i + 1]} << 8;
      to[i] = static_cast<std::uint8_t>((std::min(v, top) * 255 + top / 2) / top);
    }
  }
  return image;
}

void writeHeif(std::FILE* file, const std::string& path, const Image& image, int quality, bool avif,
               const Metadata& metadata) {
  const std::string failed = "cannot write " + path;
  const Context context = newContext();
  heif_encoder* made = nullptr;
  check(heif_context_get_encoder_for_format(context.get(), avif ? heif_compression_AV1 : heif_compression_HEVC, &made),
        ExitCode::OutputImage, failed + ": no " + (avif ? "AV1" : "HEVC") + " encoder");
  const Encoder encoder(made);
  check(heif_encoder_set_lossy_quality(encoder.get(), quality), ExitCode::OutputImage, failed);
  const bool alpha = image.channels == 4;
  heif_image* created = nullptr;
  check(heif_image_create(image.width, image.height, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &created),
        ExitCode::OutputImage, failed);
  const Picture picture(created);
  check(heif_image_add_plane(picture.get(), heif_channel_interleaved, image.width, image.height, 8), ExitCode::OutputImage,
        failed);
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(picture.get(), heif_channel_interleaved, &stride);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(plane + static_cast<std::size_t>(stride) * static_cast<std::size_t>(y), image.row(y), image.rowBytes());
  if (!metadata.icc.empty())
    check(heif_image_set_raw_color_profile(picture.get(), "prof", metadata.icc.data(), metadata.icc.size()),
          ExitCode::OutputImage, failed);
  heif_image_handle* encoded = nullptr;
  check(heif_context_encode_image(context.get(), picture.get(), encoder.get(), nullptr, &encoded), ExitCode::OutputImage,
        failed);
  const Handle handle(encoded);
  if (!metadata.exif.empty())
    check(heif_context_add_exif_metadata(context.get(), handle.get(), metadata.exif.data(), static_cast<int>(metadata.exif.size())),
          ExitCode::OutputImage, failed);
  if (!metadata.xmp.empty())
    check(heif_context_add_XMP_metadata(context.get(), handle.get(), metadata.xmp.data(), static_cast<int>(metadata.xmp.size())),
          ExitCode::OutputImage, failed);
  heif_writer writer{1, [](heif_context*, const void* data, std::size_t size, void* out) {
                       const bool ok = std::fwrite(data, 1, size, static_cast<std::FILE*>(out)) == size;
                       return ok ? heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"}
                                 : heif_error{heif_error_Encoding_error, heif_suberror_Cannot_write_output_data,
                                              "the output cannot be written"};
                     }};
  errno = 0;
  const heif_error written = heif_context_write(context.get(), &writer, file);
  if (written.code != heif_error_Ok)
    throw CommandError(ExitCode::OutputImage, failed + ": " + (errno ? std::strerror(errno) : written.message));
}

}  // namespace ondamere::cli
