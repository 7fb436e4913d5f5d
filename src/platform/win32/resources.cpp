// SPDX-License-Identifier: MIT
// Resources of the Windows build: FindResource on the module this code is linked into (the .8bf,
// or the executable of a test). Bitmaps come back as .bmp files, as the Linux build embeds them.
#include "platform/resources.h"

#include <windows.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/module.h"

namespace ondamere::platform {
namespace {

HMODULE moduleHandle() { return reinterpret_cast<HMODULE>(thisModule()); }

// A type or name as the resource functions take it: a number as an integer identifier, the
// resource script's keyword for a standard type, otherwise the string itself.
class ResourceId {
 public:
  explicit ResourceId(std::string_view text) : text_(text) {
    if (lstrcmpiA(text_.c_str(), "BITMAP") == 0) {
      number_ = 2;  // RT_BITMAP
      return;
    }
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= 0xFFFF)
      number_ = static_cast<WORD>(value);
  }
  LPCSTR get() const { return number_ ? MAKEINTRESOURCEA(number_) : text_.c_str(); }
  bool isBitmapType() const { return number_ == 2; }

 private:
  std::string text_;
  WORD number_ = 0;
};

std::span<const std::uint8_t> rawResource(const ResourceId& type, const ResourceId& name) {
  HRSRC info = FindResourceA(moduleHandle(), name.get(), type.get());
  if (!info) return {};
  HGLOBAL loaded = LoadResource(moduleHandle(), info);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  return {static_cast<const std::uint8_t*>(data), SizeofResource(moduleHandle(), info)};
}

std::uint32_t readU32(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void writeU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A bitmap resource is a .bmp file without its 14-byte file header; put the header back.
std::vector<std::uint8_t> bmpFile(std::span<const std::uint8_t> dib) {
  if (dib.size() < 40) return {};
  std::uint32_t headerSize = readU32(&dib[0]);
  std::uint32_t bitCount = dib[14] | dib[15] << 8;
  std::uint32_t compression = readU32(&dib[16]);
  std::uint32_t colorsUsed = readU32(&dib[32]);
  std::uint32_t colors = colorsUsed ? colorsUsed : (bitCount <= 8 ? 1u << bitCount : 0);
  std::uint32_t masks = headerSize == 40 && compression == 3 ? 12 : 0;  // BI_BITFIELDS
  std::vector<std::uint8_t> file(14 + dib.size());
  file[0] = 'B';
  file[1] = 'M';
  writeU32(&file[2], static_cast<std::uint32_t>(file.size()));
  writeU32(&file[10], 14 + headerSize + masks + 4 * colors);
  std::memcpy(&file[14], dib.data(), dib.size());
  return file;
}

std::span<const std::uint8_t> bitmapResource(const ResourceId& type, std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;  // for the module's life
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::lock_guard lock(mutex);
  auto found = files.find(key);
  if (found == files.end()) {
    std::span<const std::uint8_t> dib = rawResource(type, ResourceId(name));
    if (dib.empty()) return {};
    found = files.emplace(key, bmpFile(dib)).first;
  }
  return found->second;
}

BOOL CALLBACK collectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(list);
  if (IS_INTRESOURCE(name))
    names->push_back(std::to_string(reinterpret_cast<std::uintptr_t>(name)));
  else
    names->emplace_back(name);
  return TRUE;
}

}  // namespace

std::span<const std::uint8_t> loadResource(std::string_view type, std::string_view name) {
  ResourceId typeId(type);
  if (typeId.isBitmapType()) return bitmapResource(typeId, name);
  return rawResource(typeId, ResourceId(name));
}

std::vector<std::string> resourceNames(std::string_view type) {
  std::vector<std::string> names;
  ResourceId typeId(type);
  EnumResourceNamesA(moduleHandle(), typeId.get(), collectName, reinterpret_cast<LONG_PTR>(&names));
  return names;
}

}  // namespace ondamere::platform
