// SPDX-License-Identifier: MIT
// Metadata of the Windows command, read from the blocks JPEG and PNG keep it in: the system's
// codecs give no raw EXIF, XMP or IPTC block to carry over (and Wine's give none at all), so the
// segments and chunks are read here; a PNG's deflated profile comes through WIC's colour contexts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>

#include "pictures/metadata.h"
#include "pictures/exif_blocks.h"
#include "pictures/win32/wic_session.h"

namespace ondamere::cli {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

bool startsWith(const std::uint8_t* data, std::size_t size, std::string_view prefix) {
  return size >= prefix.size() && std::memcmp(data, prefix.data(), prefix.size()) == 0;
}

// The IPTC records in a Photoshop resource block (8BIM resources, id 0x0404).
Bytes iptcIn(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + 12 <= size && std::memcmp(data + at, "8BIM", 4) == 0;) {
    const std::uint32_t id = bigEndian(data + at + 4, 2);
    const std::size_t name = (std::size_t{data[at + 6]} + 2) & ~std::size_t{1};  // length byte and text, even
    if (size - at - 6 < name + 4) break;
    const std::size_t length = bigEndian(data + at + 6 + name, 4);
    const std::size_t body = at + 6 + name + 4;
    if (length > size - body) break;
    if (id == 0x0404) return Bytes(data + body, data + body + length);
    at = body + ((length + 1) & ~std::size_t{1});
  }
  return {};
}

// The APP segments before a JPEG's image data.
void jpegBlocks(const std::uint8_t* file, std::size_t size, Metadata& m) {
  std::map<int, Bytes> profileParts;  // by sequence number, from 1
  int partCount = 0;
  for (std::size_t at = 2; size - at >= 4 && file[at] == 0xFF;) {
    const int marker = file[at + 1];
    if (marker == 0xD8 || marker == 0xFF) {  // padding
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // image data, end
    const std::size_t length = bigEndian(file + at + 2, 2);
    if (length < 2 || length > size - at - 2) break;
    const std::uint8_t* data = file + at + 4;
    const std::size_t n = length - 2;
    if (marker == 0xE1 && startsWith(data, n, std::string_view("Exif\0\0", 6)) && m.exif.empty()) {
      m.exif.assign(data + 6, data + n);
    } else if (marker == 0xE1 && startsWith(data, n, std::string_view("http://ns.adobe.com/xap/1.0/\0", 29))) {
      m.xmp.assign(reinterpret_cast<const char*>(data) + 29, n - 29);
    } else if (marker == 0xE2 && n >= 14 && startsWith(data, n, std::string_view("ICC_PROFILE\0", 12))) {
      partCount = data[13];
      profileParts[data[12]].assign(data + 14, data + n);
    } else if (marker == 0xED && startsWith(data, n, std::string_view("Photoshop 3.0\0", 14))) {
      m.iptc = iptcIn(data + 14, n - 14);
    }
    at += 2 + length;
  }
  // A profile with a part missing is left behind.
  if (partCount == 0 || profileParts.size() != static_cast<std::size_t>(partCount) ||
      profileParts.begin()->first != 1 || profileParts.rbegin()->first != partCount)
    return;
  for (const auto& [number, part] : profileParts) m.icc.insert(m.icc.end(), part.begin(), part.end());
}

// The profile as WIC inflates it from a PNG's iCCP chunk; none when it cannot.
Bytes pngProfile(const std::uint8_t* file, std::size_t size) {
  wic::ComScope com;
  try {
    wic::ComPtr<IWICImagingFactory> factory = wic::createFactory();
    wic::ComPtr<IWICStream> stream;
    wic::check(factory->CreateStream(&stream), "creating a stream");
    wic::check(stream->InitializeFromMemory(const_cast<BYTE*>(file), static_cast<DWORD>(size)), "opening");
    wic::ComPtr<IWICBitmapDecoder> decoder;
    wic::check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder),
               "reading the header");
    wic::ComPtr<IWICBitmapFrameDecode> frame;
    wic::check(decoder->GetFrame(0, &frame), "reading the first frame");
    UINT count = 0;
    if (FAILED(frame->GetColorContexts(0, nullptr, &count)) || count == 0) return {};
    std::vector<wic::ComPtr<IWICColorContext>> contexts(count);
    std::vector<IWICColorContext*> raw(count);
    for (UINT i = 0; i < count; ++i) {
      wic::check(factory->CreateColorContext(&contexts[i]), "creating a colour context");
      raw[i] = contexts[i].Get();
    }
    wic::check(frame->GetColorContexts(count, raw.data(), &count), "reading the colour contexts");
    WICColorContextType type{};
    if (count == 0 || FAILED(raw[0]->GetType(&type)) || type != WICColorContextProfile) return {};
    UINT length = 0;
    wic::check(raw[0]->GetProfileBytes(0, nullptr, &length), "reading the profile");
    Bytes icc(length);
    wic::check(raw[0]->GetProfileBytes(length, icc.data(), &length), "reading the profile");
    icc.resize(length);
    return icc;
  } catch (const wic::Error&) {
    return {};  // the pixels go on without it
  }
}

// The chunks before a PNG's image data.
void pngBlocks(const std::uint8_t* file, std::size_t size, Metadata& m) {
  bool profile = false;
  for (std::size_t at = 8; size - at >= 12;) {
    const std::size_t length = bigEndian(file + at, 4);
    const std::uint8_t* type = file + at + 4;
    const std::uint8_t* data = file + at + 8;
    if (length > size - at - 12) break;
    if (std::memcmp(type, "iCCP", 4) == 0) profile = true;
    if (std::memcmp(type, "eXIf", 4) == 0 && m.exif.empty()) m.exif.assign(data, data + length);
    // Uncompressed XMP: keyword, its end, compression flag and method, language and translated
    // keyword, each ended by a zero.
    constexpr std::string_view kXmp("XML:com.adobe.xmp\0\0", 19);
    if (std::memcmp(type, "iTXt", 4) == 0 && startsWith(data, length, kXmp)) {
      const char* text = reinterpret_cast<const char*>(data);
      std::size_t at2 = kXmp.size() + 1;
      for (int field = 0; field < 2 && at2 < length; ++field)
        at2 = std::find(text + at2, text + length, '\0') - text + 1;
      if (at2 <= length) m.xmp.assign(text + at2, length - at2);
    }
    at += 12 + length;
  }
  if (profile) m.icc = pngProfile(file, size);
}

}  // namespace

// The Windows command writes no TIFF.
std::vector<std::uint8_t> withMetadata(std::vector<std::uint8_t> file, const Metadata&) { return file; }

std::vector<std::uint8_t> photoshopResources(const std::vector<std::uint8_t>& iptc) {
  if (iptc.empty()) return {};
  Bytes block{'8', 'B', 'I', 'M', 0x04, 0x04, 0, 0};  // IPTC's id, an empty name padded to even
  for (int shift = 24; shift >= 0; shift -= 8) block.push_back(static_cast<std::uint8_t>(iptc.size() >> shift));
  block.insert(block.end(), iptc.begin(), iptc.end());
  if (iptc.size() % 2) block.push_back(0);
  return block;
}

Metadata readMetadata(const std::uint8_t* file, std::size_t size, bool upright) {
  Metadata m;
  if (size >= 4 && file[0] == 0xFF && file[1] == 0xD8)
    jpegBlocks(file, size, m);
  else if (startsWith(file, size, "\x89PNG\r\n\x1a\n"))
    pngBlocks(file, size, m);
  if (!readableExif(m.exif)) m.exif.clear();  // left behind, as a metadata library leaves it
  m.orientation = exifOrientation(m.exif);
  dropThumbnail(m.exif);
  if (upright) {
    markUpright(m.exif);
    markUpright(m.xmp);
  }
  return m;
}

Metadata readMetadata(const std::string& path, bool upright) {
  Bytes bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::uint8_t chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
  }
  return readMetadata(bytes.data(), bytes.size(), upright);
}

}  // namespace ondamere::cli
