// SPDX-License-Identifier: MIT
#include "platform/win32/player/picture_file.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <vector>

namespace ondamere::platform {
namespace {

using Microsoft::WRL::ComPtr;

bool encode(const std::wstring& path, const ScriptPicture& picture) {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;  // 0xAARRGGBB, little-endian
  const UINT stride = UINT(picture.width) * 4;
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
         SUCCEEDED(factory->CreateStream(&stream)) &&
         SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
         SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
         SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
         SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
         SUCCEEDED(frame->SetSize(UINT(picture.width), UINT(picture.height))) &&
         SUCCEEDED(frame->SetPixelFormat(&format)) && IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA) &&
         SUCCEEDED(frame->WritePixels(UINT(picture.height), stride, stride * UINT(picture.height),
                                      reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(picture.pixels.data())))) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

std::wstring wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> out(std::size_t(length > 0 ? length : 1));
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), length);
  return out.data();
}

}  // namespace

bool writePicturePng(const std::string& path, const ScriptPicture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::string temporary = path + ".tmp";
  bool written = encode(wide(temporary), picture);
  if (SUCCEEDED(com)) CoUninitialize();
  written = written && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!written) DeleteFileA(temporary.c_str());
  return written;
}

}  // namespace ondamere::platform
