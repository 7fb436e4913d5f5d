// SPDX-License-Identifier: MIT
#pragma once
// The frames of a GIF as giflib decodes them: RGBA, alpha 0 where a frame's transparent index is.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ondamere::test {

inline std::vector<std::vector<std::uint8_t>> gifFrames(const std::string& file) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  EXPECT_NE(gif, nullptr);
  if (!gif) return {};
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  std::vector<std::vector<std::uint8_t>> frames;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    std::vector<std::uint8_t> rgba;
    for (int p = 0; p < image.ImageDesc.Width * image.ImageDesc.Height; ++p) {
      const int index = image.RasterBits[p];
      const GifColorType c = map->Colors[index];
      rgba.insert(rgba.end(), {c.Red, c.Green, c.Blue, std::uint8_t(index == control.TransparentColor ? 0 : 255)});
    }
    frames.push_back(rgba);
  }
  DGifCloseFile(gif, &error);
  return frames;
}

}  // namespace ondamere::test
