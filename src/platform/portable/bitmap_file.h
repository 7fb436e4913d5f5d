// SPDX-License-Identifier: MIT
#pragma once
// Image files of the portable backend: Windows BMP (the skin's resources) and PNG (screenshots).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/portable/graphics_types.h"

namespace ondamere::platform {

// An uncompressed 24- or 32-bit BMP, bottom-up or top-down; nothing for anything else.
std::optional<Image> decodeBmp(std::span<const std::uint8_t> bytes);
// A bottom-up 24-bit BMP, the form the Windows resource compiler and LoadBitmapA take.
std::vector<std::uint8_t> encodeBmp(const Image& image);

// 8-bit RGB PNG files. Writing goes through a temporary file and a rename.
bool writePng(const std::string& path, const Image& image);
// An 8-bit RGBA PNG of width x height pixels given as 0xAARRGGBB, written the same way.
bool writeRgbaPng(const std::string& path, std::int32_t width, std::int32_t height,
                  std::span<const std::uint32_t> argb);
std::optional<Image> readPng(const std::string& path);

}  // namespace ondamere::platform
