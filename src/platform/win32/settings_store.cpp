// SPDX-License-Identifier: MIT
// The settings store of the Windows build: the registry.
//
// Values live under HKEY_CURRENT_USER, which every user may write; HKEY_LOCAL_MACHINE needs
// administrator rights on current Windows, and a write there would fail without a word. While
// one of our keys does not exist under HKEY_CURRENT_USER, reads fall back to the same key under
// HKEY_LOCAL_MACHINE (its 32-bit view, where a 32-bit module wrote it), and the first write or
// delete copies those values into the new key, so that settings stored there earlier are kept.
#include "platform/settings_store.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ondamere::platform {
namespace {

constexpr REGSAM kMachineView = KEY_READ | KEY_WOW64_32KEY;

// An open registry key, closed when it goes out of scope.
class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (handle_) RegCloseKey(handle_);
  }
  HKEY* out() { return &handle_; }
  HKEY get() const { return handle_; }

 private:
  HKEY handle_ = nullptr;
};

int openUserKey(const std::string& path, Key& key) {
  return static_cast<int>(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, key.out()));
}

// The key to read from: the user's key, else the machine's while the user's does not exist.
int openForReading(std::string_view path, Key& key) {
  std::string p(path);
  int result = openUserKey(p, key);
  if (result != ERROR_FILE_NOT_FOUND) return result;
  return static_cast<int>(RegOpenKeyExA(HKEY_LOCAL_MACHINE, p.c_str(), 0, kMachineView, key.out()));
}

// Copies every value of the machine's key `path`, in its order, into the user's new key.
void copyMachineValues(const std::string& path, HKEY target) {
  Key source;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, kMachineView, source.out()) != ERROR_SUCCESS)
    return;
  std::vector<char> name(16384);
  std::vector<BYTE> data;
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD type = 0;
    DWORD dataLength = 0;
    LONG result = RegEnumValueA(source.get(), index, name.data(), &nameLength, nullptr, &type, nullptr,
                                &dataLength);
    if (result == ERROR_NO_MORE_ITEMS) return;
    if (result != ERROR_SUCCESS) continue;
    data.resize(dataLength);
    if (RegQueryValueExA(source.get(), name.data(), nullptr, &type, data.data(), &dataLength) == ERROR_SUCCESS)
      RegSetValueExA(target, name.data(), 0, type, data.data(), dataLength);
  }
}

// Opens the user's key for writing, creating it and each missing key above it; a key created
// here starts with the values of the machine's key of the same path.
int openForWriting(std::string_view path, Key& key) {
  std::string p(path);
  for (std::size_t end = 0; end != std::string::npos;) {
    end = p.find('\\', end + 1);
    std::string prefix = p.substr(0, end);
    Key created;
    DWORD disposition = 0;
    LONG result = RegCreateKeyExA(HKEY_CURRENT_USER, prefix.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, created.out(), &disposition);
    if (result != ERROR_SUCCESS) return static_cast<int>(result);
    if (disposition == REG_CREATED_NEW_KEY) copyMachineValues(prefix, created.get());
  }
  return openUserKey(p, key);
}

bool userKeyExists(std::string_view path) {
  Key key;
  return openUserKey(std::string(path), key) == ERROR_SUCCESS;
}

// Reads a value into `data`, which changes only on success; the length and type are reported
// also when the value does not fit. A string's length leaves out a terminating zero, which
// Windows keeps as written and Wine adds.
int readValue(HKEY key, const char* name, std::span<std::uint8_t> data, std::size_t* length,
              SettingsType* type) {
  DWORD storedType = 0;
  DWORD storedLength = 0;
  if (LONG result = RegQueryValueExA(key, name, nullptr, &storedType, nullptr, &storedLength))
    return static_cast<int>(result);
  std::vector<BYTE> buffer(storedLength);
  if (LONG result = RegQueryValueExA(key, name, nullptr, &storedType, buffer.data(), &storedLength))
    return static_cast<int>(result);
  if (storedType == REG_SZ && storedLength > 0 && buffer[storedLength - 1] == 0) --storedLength;
  if (length) *length = storedLength;
  if (type) *type = static_cast<SettingsType>(storedType);
  if (storedLength > data.size()) return kSettingsMoreData;
  std::copy(buffer.begin(), buffer.begin() + storedLength, data.begin());
  return kSettingsOk;
}

}  // namespace

int querySetting(std::string_view key, std::string_view name, std::span<std::uint8_t> data,
                 std::size_t* length, SettingsType* type) {
  Key k;
  if (int result = openForReading(key, k)) return result;
  return readValue(k.get(), std::string(name).c_str(), data, length, type);
}

int setSetting(std::string_view key, std::string_view name, SettingsType type,
               std::span<const std::uint8_t> data) {
  Key k;
  if (int result = openForWriting(key, k)) return result;
  std::string n(name);
  return static_cast<int>(RegSetValueExA(k.get(), n.c_str(), 0, static_cast<DWORD>(type), data.data(),
                                         static_cast<DWORD>(data.size())));
}

int enumerateSetting(std::string_view key, std::uint32_t index, std::span<char> name,
                     std::span<std::uint8_t> data, std::size_t* length, SettingsType* type) {
  if (name.empty()) return kSettingsMoreData;
  Key k;
  if (int result = openForReading(key, k)) return result;
  DWORD nameLength = static_cast<DWORD>(name.size());
  if (LONG result = RegEnumValueA(k.get(), index, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr))
    return static_cast<int>(result);
  return readValue(k.get(), name.data(), data, length, type);
}

int deleteSetting(std::string_view key, std::string_view name) {
  Key k;
  // A value that exists nowhere is missing; no key is created for it.
  if (!userKeyExists(key)) {
    if (int result = openForReading(key, k)) return result;
  }
  Key writable;
  if (int result = openForWriting(key, writable)) return result;
  std::string n(name);
  return static_cast<int>(RegDeleteValueA(writable.get(), n.c_str()));
}

std::string describeSettingsFailure(int status) {
  return "the registry key HKEY_CURRENT_USER\\Software\\Veltmoor (error " + std::to_string(status) + ")";
}

}  // namespace ondamere::platform
