// SPDX-License-Identifier: MIT
// Metadata through Exiv2: it reads EXIF, XMP, IPTC and the ICC profile from every format the
// command takes, and encodes them again as the blocks the codecs embed. Exiv2 0.27 and 0.28 differ
// in their buffers and pointers; the two spellings are below.
#include <exiv2/exiv2.hpp>

#include <mutex>

#include "pictures/metadata.h"

namespace ondamere::cli {
namespace {

#if EXIV2_TEST_VERSION(0, 28, 0)
using ImagePointer = Exiv2::Image::UniquePtr;
std::vector<std::uint8_t> bytesOf(const Exiv2::DataBuf& b) { return {b.c_data(), b.c_data() + b.size()}; }
const Exiv2::DataBuf* profileOf(Exiv2::Image& image) { return &image.iccProfile(); }
long long integerOf(const Exiv2::Exifdatum& d) { return d.toInt64(); }
void setProfile(Exiv2::Image& image, const std::vector<std::uint8_t>& icc) {
  image.setIccProfile(Exiv2::DataBuf(icc.data(), icc.size()), false);
}
#else
// 0.27 hands images over in std::auto_ptr, deprecated since C++11 and still its interface.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using ImagePointer = Exiv2::Image::AutoPtr;
std::vector<std::uint8_t> bytesOf(const Exiv2::DataBuf& b) { return {b.pData_, b.pData_ + b.size_}; }
const Exiv2::DataBuf* profileOf(Exiv2::Image& image) { return image.iccProfile(); }
long long integerOf(const Exiv2::Exifdatum& d) { return d.toLong(); }
void setProfile(Exiv2::Image& image, const std::vector<std::uint8_t>& icc) {
  Exiv2::DataBuf profile(icc.data(), static_cast<long>(icc.size()));
  image.setIccProfile(profile, false);
}
#endif

// Tags of a TIFF file's own layout, which describe IN's pixels and not OUT's; the profile, XMP
// and IPTC are carried apart.
constexpr const char* kLayoutTags[] = {
    "NewSubfileType", "ImageWidth", "ImageLength", "BitsPerSample", "Compression", "PhotometricInterpretation",
    "StripOffsets", "SamplesPerPixel", "RowsPerStrip", "StripByteCounts", "PlanarConfiguration", "Predictor",
    "TileWidth", "TileLength", "TileOffsets", "TileByteCounts", "ExtraSamples", "SampleFormat", "JPEGTables",
    "SubIFDs", "ColorMap", "YCbCrSubSampling", "YCbCrPositioning", "InterColorProfile", "XMLPacket", "IPTCNAA",
    "ImageResources", "FillOrder", "TransferFunction"};

void prepare() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);  // a damaged block is left behind, not reported
    Exiv2::XmpParser::initialize();                 // before any thread parses XMP
#ifdef EXV_ENABLE_BMFF
    Exiv2::enableBMFF(true);
#endif
  });
}

Metadata metadataOf(Exiv2::Image& image, bool upright) {
  Metadata m;
  image.readMetadata();
  if (image.iccProfileDefined()) m.icc = bytesOf(*profileOf(image));
  Exiv2::ExifData& exif = image.exifData();
  const auto orientation = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
  if (orientation != exif.end() && orientation->count() > 0) {
    const long long value = integerOf(*orientation);
    if (value >= 1 && value <= 8) m.orientation = static_cast<int>(value);
  }
  Exiv2::XmpData& xmp = image.xmpData();
  if (upright) {
    if (orientation != exif.end()) orientation->setValue("1");
    const auto xmpOrientation = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    if (xmpOrientation != xmp.end()) xmpOrientation->setValue("1");
  }
  for (const char* tag : kLayoutTags) {
    const auto found = exif.findKey(Exiv2::ExifKey(std::string("Exif.Image.") + tag));
    if (found != exif.end()) exif.erase(found);
  }
  if (!exif.empty()) {
    Exiv2::ExifThumb(exif).erase();  // it would show the picture before the filter
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    m.exif.assign(blob.begin(), blob.end());
  }
  if (!xmp.empty()) Exiv2::XmpParser::encode(m.xmp, xmp, Exiv2::XmpParser::useCompactFormat);
  if (!image.iptcData().empty()) m.iptc = bytesOf(Exiv2::IptcParser::encode(image.iptcData()));
  return m;
}

template <typename Open>
Metadata readWith(Open open, bool upright) {
  prepare();
  try {
    ImagePointer image = open();
    if (image.get()) return metadataOf(*image, upright);
  } catch (const std::exception&) {
    // Not a file Exiv2 knows, or metadata it cannot parse: the pixels go on without it.
  }
  return {};
}

}  // namespace

std::vector<std::uint8_t> photoshopResources(const std::vector<std::uint8_t>& iptc) {
  prepare();
  Exiv2::IptcData records;
  if (iptc.empty() || Exiv2::IptcParser::decode(records, iptc.data(), static_cast<std::uint32_t>(iptc.size())) != 0)
    return {};
  return bytesOf(Exiv2::Photoshop::setIptcIrb(nullptr, 0, records));
}

std::vector<std::uint8_t> withMetadata(std::vector<std::uint8_t> file, const Metadata& metadata) {
  prepare();
  ImagePointer image = Exiv2::ImageFactory::open(file.data(), static_cast<long>(file.size()));
  Exiv2::ExifData exif;
  if (!metadata.exif.empty())
    Exiv2::ExifParser::decode(exif, metadata.exif.data(), static_cast<std::uint32_t>(metadata.exif.size()));
  Exiv2::XmpData xmp;
  if (!metadata.xmp.empty()) Exiv2::XmpParser::decode(xmp, metadata.xmp);
  Exiv2::IptcData iptc;
  if (!metadata.iptc.empty())
    Exiv2::IptcParser::decode(iptc, metadata.iptc.data(), static_cast<std::uint32_t>(metadata.iptc.size()));
  image->readMetadata();
  image->setExifData(exif);
  image->setXmpData(xmp);
  image->setIptcData(iptc);
  if (!metadata.icc.empty()) setProfile(*image, metadata.icc);
  image->writeMetadata();
  Exiv2::BasicIo& io = image->io();
  io.seek(0, Exiv2::BasicIo::beg);
  return bytesOf(io.read(io.size()));
}

Metadata readMetadata(const std::uint8_t* file, std::size_t size, bool upright) {
  return readWith([&] { return Exiv2::ImageFactory::open(file, static_cast<long>(size)); }, upright);
}

Metadata readMetadata(const std::string& path, bool upright) {
  return readWith([&] { return Exiv2::ImageFactory::open(path); }, upright);
}

}  // namespace ondamere::cli
