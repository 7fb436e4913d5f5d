// SPDX-License-Identifier: MIT
#include "platform/portable/settings_file.h"

#include <array>
#include <cstring>
#include <unordered_set>

#include "platform/portable/crc32.h"

namespace ondamere::platform::settings {
namespace {

constexpr char kMagic[8] = {'O', 'N', 'D', 'S', 'T', 'O', 'R', 'E'};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }
  std::span<const std::uint8_t> since(std::size_t start) const { return bytes_.subspan(start, offset_ - start); }
  // Each read first checks that the bytes are there.
  bool u16(std::uint32_t& v) { return number(v, 2); }
  bool u32(std::uint32_t& v) { return number(v, 4); }
  bool take(std::size_t n, std::span<const std::uint8_t>& out) {
    if (n > remaining()) return false;
    out = bytes_.subspan(offset_, n);
    offset_ += n;
    return true;
  }

 private:
  bool number(std::uint32_t& v, int size) {
    if (remaining() < static_cast<std::size_t>(size)) return false;
    v = 0;
    for (int i = 0; i < size; ++i) v |= static_cast<std::uint32_t>(bytes_[offset_ + static_cast<std::size_t>(i)]) << (8 * i);
    offset_ += static_cast<std::size_t>(size);
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

void putNumber(std::vector<std::uint8_t>& out, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putCrcSince(std::vector<std::uint8_t>& out, std::size_t start) {
  putNumber(out, crc32(std::span<const std::uint8_t>(out).subspan(start)), 4);
}

std::string text(std::span<const std::uint8_t> bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Reads one value; on damage returns its description.
const char* readValue(Reader& in, Value& value) {
  const std::size_t start = in.offset();
  std::uint32_t keyLength = 0, nameLength = 0, type = 0, dataLength = 0;
  if (!in.u16(keyLength) || !in.u16(nameLength) || !in.u32(type) || !in.u32(dataLength)) return "truncated value";
  if (keyLength > kMaxKeyLength || nameLength > kMaxNameLength || dataLength > kMaxDataLength)
    return "value sizes out of range";
  if (type != 1 && type != 3) return "unknown value type";
  std::span<const std::uint8_t> key, name, data;
  if (!in.take(keyLength, key) || !in.take(nameLength, name) || !in.take(dataLength, data)) return "truncated value";
  const std::uint32_t expected = crc32(in.since(start));
  std::uint32_t stored = 0;
  if (!in.u32(stored)) return "truncated value";
  if (stored != expected) return "value checksum mismatch";
  value = Value{text(key), text(name), type, {data.begin(), data.end()}};
  return nullptr;
}

}  // namespace

std::string foldedName(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

bool sameName(std::string_view a, std::string_view b) { return a.size() == b.size() && foldedName(a) == foldedName(b); }

ParsedFile parseFile(std::span<const std::uint8_t> bytes) {
  ParsedFile file;
  auto damaged = [&](const char* what, std::size_t offset) {
    file.damage = what;
    file.damageOffset = offset;
    return file;
  };
  Reader in(bytes);
  std::span<const std::uint8_t> magic;
  std::uint32_t version = 0, count = 0, headerCrc = 0;
  if (!in.take(sizeof kMagic, magic) || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0)
    return damaged("not a settings file", 0);
  if (!in.u32(version) || !in.u32(count)) return damaged("truncated header", 0);
  const std::uint32_t expectedHeaderCrc = crc32(in.since(0));
  if (!in.u32(headerCrc)) return damaged("truncated header", 0);
  if (headerCrc != expectedHeaderCrc) return damaged("header checksum mismatch", 0);
  if (version != kFormatVersion) return damaged("unknown format version", 8);
  std::unordered_set<std::string> seen;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t start = in.offset();
    Value value;
    if (const char* problem = readValue(in, value)) return damaged(problem, start);
    if (!seen.insert(foldedName(value.key) + '\0' + foldedName(value.name)).second)
      return damaged("value stored twice", start);
    file.values.push_back(std::move(value));
  }
  if (in.remaining() != 0) return damaged("bytes after the last value", in.offset());
  return file;
}

std::vector<std::uint8_t> serializeFile(const std::vector<Value>& values) {
  std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
  putNumber(out, kFormatVersion, 4);
  putNumber(out, static_cast<std::uint32_t>(values.size()), 4);
  putCrcSince(out, 0);
  for (const Value& v : values) {
    const std::size_t start = out.size();
    putNumber(out, static_cast<std::uint32_t>(v.key.size()), 2);
    putNumber(out, static_cast<std::uint32_t>(v.name.size()), 2);
    putNumber(out, v.type, 4);
    putNumber(out, static_cast<std::uint32_t>(v.data.size()), 4);
    out.insert(out.end(), v.key.begin(), v.key.end());
    out.insert(out.end(), v.name.begin(), v.name.end());
    out.insert(out.end(), v.data.begin(), v.data.end());
    putCrcSince(out, start);
  }
  return out;
}

}  // namespace ondamere::platform::settings
