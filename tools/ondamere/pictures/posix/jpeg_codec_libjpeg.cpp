// SPDX-License-Identifier: MIT
// JPEG through libjpeg's scanline interface. libjpeg reports errors through error_exit, which
// here leaves by longjmp; as with PNG, the functions that call it keep no object with a
// destructor on their own stack.
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pictures/cmyk.h"
#include "pictures/codecs.h"
#include "pictures/image_io.h"
#include "pictures/picture_limits.h"

namespace ondamere::cli {
namespace {

struct JpegErrors {
  jpeg_error_mgr manager;  // first member: libjpeg hands back a pointer to it
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = "";
};

void onError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings about truncated or damaged data are errors here: the picture would be incomplete.
void onMessage(j_common_ptr info, int level) {
  int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE)) onError(info);
}

struct JpegReadState {
  jpeg_decompress_struct info{};
  JpegErrors errors;
  const char* refusal = nullptr;
  std::uint64_t limit = 0;  // pixels; a larger picture is refused after its header
  std::uint64_t fileBytes = 0;
  Image image;
  std::vector<JSAMPROW> rows;
  bool cmyk = false;
  std::vector<std::uint8_t> profile;  // a CMYK picture's, to convert it
};

// Huffman coding spends at least one bit on every 8 x 8 block of every component, in the first
// scan that codes its DC value; so a file smaller than that cannot hold the picture it declares.
std::uint64_t leastHuffmanBytes(const jpeg_decompress_struct& info) {
  std::uint64_t blocks = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    const std::uint64_t across = (std::uint64_t{info.image_width} * component.h_samp_factor + 8 * info.max_h_samp_factor - 1) /
                                 (8 * std::uint64_t(info.max_h_samp_factor));
    const std::uint64_t down = (std::uint64_t{info.image_height} * component.v_samp_factor + 8 * info.max_v_samp_factor - 1) /
                               (8 * std::uint64_t(info.max_v_samp_factor));
    blocks += across * down;
  }
  return blocks / 8;
}

// The bytes from the stream's position to its end (a file, or standard input held in memory).
std::uint64_t bytesLeft(std::FILE* file) {
  const long start = std::ftell(file);
  if (start < 0 || std::fseek(file, 0, SEEK_END) != 0) return UINT64_MAX;
  const long end = std::ftell(file);
  std::fseek(file, start, SEEK_SET);
  return end >= start ? static_cast<std::uint64_t>(end - start) : UINT64_MAX;
}

bool decode(JpegReadState& s, std::FILE* file, Want want) {
  if (setjmp(s.errors.jump)) return false;
  jpeg_create_decompress(&s.info);
  jpeg_stdio_src(&s.info, file);
  jpeg_save_markers(&s.info, JPEG_APP0 + 2, 0xFFFF);  // a profile, for CMYK
  jpeg_read_header(&s.info, TRUE);
  if (s.info.image_width > kMaxImageSide || s.info.image_height > kMaxImageSide) {
    s.refusal = "larger than 32767 pixels on a side";
    return false;
  }
  if (std::uint64_t{s.info.image_width} * s.info.image_height > s.limit) return false;
  if (!s.info.arith_code && s.fileBytes < leastHuffmanBytes(s.info)) {
    s.refusal = "damaged JPEG file (too little data for its declared size)";
    return false;
  }
  if (want == Want::Grey) {
    if (s.info.jpeg_color_space != JCS_GRAYSCALE) {
      s.refusal = "not a greyscale image";
      return false;
    }
    s.info.out_color_space = JCS_GRAYSCALE;
  } else {
    s.cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    s.info.out_color_space = s.cmyk ? JCS_CMYK : JCS_RGB;
    JOCTET* icc = nullptr;
    unsigned size = 0;
    if (s.cmyk && jpeg_read_icc_profile(&s.info, &icc, &size)) {
      s.profile.assign(icc, icc + size);
      std::free(icc);
    }
  }
  // libjpeg-turbo's defaults are already its fastest exact path (the accurate integer DCT, fancy
  // upsampling and the colour conversion all in SIMD); its fast DCT or plain upsampling change bytes.
  jpeg_start_decompress(&s.info);
  s.image.allocate(static_cast<int>(s.info.output_width), static_cast<int>(s.info.output_height),
                   s.info.output_components);
  s.rows.resize(s.info.output_height);
  for (JDIMENSION r = 0; r < s.info.output_height; ++r) s.rows[r] = s.image.row(static_cast<int>(r));
  while (s.info.output_scanline < s.info.output_height)
    jpeg_read_scanlines(&s.info, s.rows.data() + s.info.output_scanline, s.info.output_height - s.info.output_scanline);
  jpeg_finish_decompress(&s.info);
  return true;
}

struct JpegWriteState {
  jpeg_compress_struct info{};
  JpegErrors errors;
  std::vector<JSAMPROW> rows;
  std::vector<std::pair<int, std::vector<std::uint8_t>>> markers;  // APPn segments after JFIF
  const std::vector<std::uint8_t>* icc = nullptr;
  Density density;
};

constexpr std::size_t kLargestMarker = 65533;  // a segment's data

// The segments that carry `m`, each with the signature its readers look for; a block too large
// for one segment is left out.
std::vector<std::pair<int, std::vector<std::uint8_t>>> metadataMarkers(const Metadata& m) {
  std::vector<std::pair<int, std::vector<std::uint8_t>>> markers;
  auto add = [&](int marker, const char* signature, std::size_t signatureSize, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    if (signatureSize + size > kLargestMarker) {
      std::fprintf(stderr, "ondamere: a metadata block of %zu bytes is more than a JPEG segment holds; left out\n", size);
      return;
    }
    std::vector<std::uint8_t> segment(signature, signature + signatureSize);
    segment.insert(segment.end(), data, data + size);
    markers.emplace_back(marker, std::move(segment));
  };
  add(JPEG_APP0 + 1, "Exif\0", 6, m.exif.data(), m.exif.size());
  add(JPEG_APP0 + 1, "http://ns.adobe.com/xap/1.0/", 29, reinterpret_cast<const std::uint8_t*>(m.xmp.data()), m.xmp.size());
  const std::vector<std::uint8_t> resources = photoshopResources(m.iptc);
  add(JPEG_APP0 + 13, "Photoshop 3.0", 14, resources.data(), resources.size());
  return markers;
}

bool encode(JpegWriteState& s, std::FILE* file, const Image& image, int quality) {
  if (setjmp(s.errors.jump)) return false;
  jpeg_create_compress(&s.info);
  jpeg_stdio_dest(&s.info, file);
  s.info.image_width = static_cast<JDIMENSION>(image.width);
  s.info.image_height = static_cast<JDIMENSION>(image.height);
  s.info.input_components = 3;
  s.info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&s.info);
  jpeg_set_quality(&s.info, quality, TRUE);
  if (s.density.given() && s.density.x <= 65535 && s.density.y <= 65535) {
    s.info.density_unit = s.density.unit == Density::Unit::Inch ? 1 : s.density.unit == Density::Unit::Centimetre ? 2 : 0;
    s.info.X_density = static_cast<UINT16>(s.density.x);
    s.info.Y_density = static_cast<UINT16>(s.density.y);
  }
  jpeg_start_compress(&s.info, TRUE);
  for (const auto& [marker, data] : s.markers)
    jpeg_write_marker(&s.info, marker, data.data(), static_cast<unsigned>(data.size()));
  if (s.icc && !s.icc->empty()) jpeg_write_icc_profile(&s.info, s.icc->data(), static_cast<unsigned>(s.icc->size()));
  while (s.info.next_scanline < s.info.image_height)
    jpeg_write_scanlines(&s.info, s.rows.data() + s.info.next_scanline, s.info.image_height - s.info.next_scanline);
  jpeg_finish_compress(&s.info);
  return true;
}

}  // namespace

Image readJpeg(std::FILE* file, const std::string& path, Want want, ExitCode failure,
               std::optional<std::vector<std::uint8_t>>* profileNow) {
  JpegReadState s;
  s.info.err = jpeg_std_error(&s.errors.manager);
  s.errors.manager.error_exit = onError;
  s.errors.manager.emit_message = onMessage;
  s.limit = maxPixels();
  s.fileBytes = bytesLeft(file);
  bool ok = decode(s, file, want);
  const std::uint64_t width = s.info.image_width, height = s.info.image_height;
  jpeg_destroy_decompress(&s.info);
  if (width * height > s.limit) checkPixelLimit(path, width, height, failure);
  if (s.refusal) throw CommandError(failure, path + ": " + s.refusal);
  if (!ok) throw CommandError(failure, path + ": damaged JPEG file (" + s.errors.message + ")");
  if (!s.cmyk) return std::move(s.image);
  RgbFromCmyk rgb = rgbFromCmyk(s.image, s.profile, s.info.saw_Adobe_marker);
  if (profileNow) *profileNow = std::move(rgb.sRgb);
  return std::move(rgb.image);
}

void writeJpeg(std::FILE* file, const std::string& path, const Image& image, int quality, const Metadata& metadata) {
  JpegWriteState s;
  s.markers = metadataMarkers(metadata);
  s.icc = &metadata.icc;
  s.density = metadata.density.unit == Density::Unit::Metre ? metadata.density.in(Density::Unit::Inch) : metadata.density;
  s.info.err = jpeg_std_error(&s.errors.manager);
  s.errors.manager.error_exit = onError;
  s.rows.resize(static_cast<std::size_t>(image.height));
  for (int r = 0; r < image.height; ++r)
    s.rows[static_cast<std::size_t>(r)] = const_cast<JSAMPROW>(image.row(r));  // libjpeg only reads them
  errno = 0;
  bool ok = encode(s, file, image, quality);
  const int error = std::ferror(file) ? errno : 0;  // the system's reason beats libjpeg's guess
  jpeg_destroy_compress(&s.info);
  if (!ok)
    throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + (error ? std::strerror(error) : s.errors.message));
}

}  // namespace ondamere::cli
