// SPDX-License-Identifier: MIT
#pragma once
// The settings store: named values under keys such as "Software\\Veltmoor\\Ondamere", with the
// registry's rules. Windows keeps them in the registry; the portable backend in one file
// (portable/settings_file.h).
//
// - Keys and value names compare without regard to case.
// - Setting an existing value replaces it in place; enumeration order is stable: the file lists
//   values in the order in which they were first written, the registry in its own order.
// - Every call opens the store, does one thing and closes it again; writes create a missing key.
// - Results are error codes as the registry's: 0 success, anything else a failure.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ondamere::platform {

// The registry's own codes, so the Windows backend passes them through unchanged.
inline constexpr int kSettingsOk = 0;
inline constexpr int kSettingsNotFound = 2;       // no such key or value
inline constexpr int kSettingsAccessDenied = 5;   // the store cannot be opened or written
inline constexpr int kSettingsInvalidParameter = 87;  // a key, name or value too long to store
inline constexpr int kSettingsMoreData = 234;     // the value (or name) is longer than the buffer
inline constexpr int kSettingsNoMoreItems = 259;  // enumeration index past the last value

enum class SettingsType : std::uint32_t { String = 1, Binary = 3 };  // REG_SZ, REG_BINARY

// Reads value `name` of `key` into `data`. Fails with kSettingsMoreData when the stored value is
// longer than data.size(); then nothing is copied. *length (when given) is the stored length, also
// on kSettingsMoreData, and *type (when given) its type.
int querySetting(std::string_view key, std::string_view name, std::span<std::uint8_t> data,
                 std::size_t* length = nullptr, SettingsType* type = nullptr);

// Creates or replaces value `name` of `key` with exactly these bytes. A String value is stored
// without its terminating zero.
int setSetting(std::string_view key, std::string_view name, SettingsType type,
               std::span<const std::uint8_t> data);

// Reads value number `index` of `key`: its name into `name` as a zero-terminated string (at most
// name.size() - 1 characters) and its bytes into `data`. Fails with kSettingsMoreData when either
// does not fit, kSettingsNoMoreItems past the last value.
int enumerateSetting(std::string_view key, std::uint32_t index, std::span<char> name,
                     std::span<std::uint8_t> data, std::size_t* length = nullptr,
                     SettingsType* type = nullptr);

// Removes value `name` of `key`.
int deleteSetting(std::string_view key, std::string_view name);

// The last failure of this thread's settings calls in words, naming the store and the system's
// reason ("/home/u/.config/ondamere/settings.bin: No space left on device").
std::string describeSettingsFailure(int status);

// A String value from text (stored without the terminating zero).
inline int setSettingString(std::string_view key, std::string_view name, std::string_view text) {
  return setSetting(key, name, SettingsType::String,
                    {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace ondamere::platform
