// SPDX-License-Identifier: MIT
// The resources of the built module, read back the way a host reads them: the property list
// (PiPL 16000), the version information and the built-in presets. The module's path comes from
// the build (ONDAMERE_MODULE_PATH); this program has the module's word size.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ondamere_version.h"

namespace {

std::uint32_t u32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
constexpr std::uint32_t code(const char (&c)[5]) {
  return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint8_t(c[1]) << 16 | std::uint8_t(c[2]) << 8 |
         std::uint8_t(c[3]);
}

struct Property {
  std::uint32_t vendor, key, id;
  std::vector<std::uint8_t> data;  // propertyLength bytes
};

class ModuleResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = LoadLibraryExA(ONDAMERE_MODULE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  static void TearDownTestSuite() { FreeLibrary(module_); }

  static std::vector<std::uint8_t> resource(LPCSTR type, LPCSTR name) {
    HRSRC info = FindResourceA(module_, name, type);
    if (!info) return {};
    auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module_, info)));
    return {data, data + SizeofResource(module_, info)};
  }

  // The list as a host walks it; fails the test on a malformed layout.
  static std::vector<Property> properties() {
    std::vector<std::uint8_t> list = resource("PiPL", MAKEINTRESOURCEA(16000));
    EXPECT_GE(list.size(), 10u);
    if (list.size() < 10) return {};
    EXPECT_EQ(list[0] | list[1] << 8, 1);   // reserved word
    EXPECT_EQ(u32(&list[2]), 0u);          // list version
    std::uint32_t count = u32(&list[6]);
    std::vector<Property> props;
    std::size_t at = 10;
    for (std::uint32_t i = 0; i < count && at + 16 <= list.size(); ++i) {
      Property p{u32(&list[at]), u32(&list[at + 4]), u32(&list[at + 8]), {}};
      std::uint32_t length = u32(&list[at + 12]);
      EXPECT_EQ(length % 4, 0u) << "property " << i << " is not padded";
      EXPECT_LE(at + 16 + length, list.size());
      if (at + 16 + length > list.size()) break;
      p.data.assign(list.begin() + at + 16, list.begin() + at + 16 + length);
      props.push_back(p);
      at += 16 + length;
    }
    EXPECT_EQ(props.size(), count);
    EXPECT_EQ(at, list.size()) << "bytes after the last property";
    return props;
  }

  static inline HMODULE module_ = nullptr;
};

std::vector<std::uint8_t> bytes(const char* text, std::size_t size) { return {text, text + size}; }

TEST_F(ModuleResources, PropertyListIsTheFilterDescription) {
  ASSERT_NE(module_, nullptr) << ONDAMERE_MODULE_PATH;
  std::vector<Property> props = properties();
  ASSERT_EQ(props.size(), 8u);
  const std::uint32_t entryKey = sizeof(void*) == 8 ? code("8664") : code("wx86");
  const std::uint32_t keys[8] = {code("kind"), code("name"), code("catg"), code("vers"),
                                 entryKey,     code("mode"), code("enbl"), code("fici")};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(props[i].vendor, code("8BIM")) << i;
    EXPECT_EQ(props[i].key, keys[i]) << i;
    EXPECT_EQ(props[i].id, 0u) << i;
  }
  EXPECT_EQ(props[0].data, bytes("MFB8", 4));  // a filter module
  EXPECT_EQ(props[1].data, bytes("\010Ondamere\0\0\0", 12));
  EXPECT_EQ(props[2].data, bytes("\010Veltmoor\0\0\0", 12));
  EXPECT_EQ(props[3].data, bytes("\001\000\001\000", 4));  // 0x00010001
  EXPECT_EQ(props[4].data, bytes("ENTRYPOINT\0\0", 12));
  EXPECT_EQ(props[5].data, bytes("\x10\0\0\0", 4));  // RGB colour only
  EXPECT_EQ(props[6].data, bytes("in (PSHOP_ImageMode,RGBMode)\0\0\0\0", 32));

  // Filter cases 1 to 7: straight data in and out; flags 0x0F where there is a selection.
  const std::uint8_t flags[7] = {0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x07, 0x0F};
  ASSERT_EQ(props[7].data.size(), 28u);
  for (int c = 0; c < 7; ++c) {
    const std::uint8_t* e = &props[7].data[std::size_t(c) * 4];
    EXPECT_EQ(e[0], 1) << "case " << c + 1;
    EXPECT_EQ(e[1], 1) << "case " << c + 1;
    EXPECT_EQ(e[2], flags[c]) << "case " << c + 1;
    EXPECT_EQ(e[3], 0) << "case " << c + 1;
  }
}

TEST_F(ModuleResources, EntryNamedByThePropertyListIsExported) {
  std::vector<Property> props = properties();
  ASSERT_EQ(props.size(), 8u);
  std::string entry(reinterpret_cast<const char*>(props[4].data.data()));
  HMODULE loaded = LoadLibraryA(ONDAMERE_MODULE_PATH);
  ASSERT_NE(loaded, nullptr) << "error " << GetLastError();
  EXPECT_NE(GetProcAddress(loaded, entry.c_str()), nullptr);
  FreeLibrary(loaded);
}

TEST_F(ModuleResources, VersionInformation) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(ONDAMERE_MODULE_PATH, &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(ONDAMERE_MODULE_PATH, 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  // The project's version, major.minor.patch.0.
  const DWORD major = ONDAMERE_VERSION_MAJOR, minor = ONDAMERE_VERSION_MINOR, patch = ONDAMERE_VERSION_PATCH;
  EXPECT_EQ(fixed->dwFileVersionMS, major << 16 | minor);
  EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
  EXPECT_EQ(fixed->dwProductVersionMS, major << 16 | minor);
  EXPECT_EQ(fixed->dwProductVersionLS, patch << 16);
  const std::pair<const char*, const char*> strings[] = {
      {"FileVersion", ONDAMERE_VERSION_TEXT},
      {"ProductVersion", ONDAMERE_VERSION_TEXT},
      {"FileDescription", "Adobe Photoshop Plug-in Filter"},
      {"CompanyName", "Veltmoor Plugins"},
      {"ProductName", "Veltmoor Plugins"},
      {"Comments", "Ondamere"},
      {"OriginalFilename", "Ondamere.8bf"},
  };
  for (auto [name, expected] : strings) {
    char* value = nullptr;
    std::string path = std::string("\\StringFileInfo\\040904E4\\") + name;
    ASSERT_TRUE(VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) << name;
    EXPECT_STREQ(value, expected) << name;
  }
}

BOOL CALLBACK collectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
  if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::string>*>(list)->emplace_back(name);
  return TRUE;
}

TEST_F(ModuleResources, BuiltInPresetsAreType2000ByName) {
  // A resource directory lists names sorted, whatever order they were compiled in.
  std::vector<std::string> names;
  EnumResourceNamesA(module_, MAKEINTRESOURCEA(2000), collectName, reinterpret_cast<LONG_PTR>(&names));
  EXPECT_EQ(names, (std::vector<std::string>{"ALIGHTING", "MY_HOME", "ONDAMERE", "POND", "SIDE_VIEW",
                                             "TRACK_CURVE", "WHIRLPOOL"}));
  for (const std::string& name : names) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::ifstream file(std::string(ONDAMERE_RESOURCE_DIR) + "/presets/" + lower + ".bin", std::ios::binary);
    std::vector<std::uint8_t> expected{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(expected.size(), 64u) << name;
    EXPECT_EQ(resource(MAKEINTRESOURCEA(2000), name.c_str()), expected) << name;
  }
}

}  // namespace
