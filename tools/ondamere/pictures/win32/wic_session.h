// SPDX-License-Identifier: MIT
#pragma once
// What every use of the Windows Imaging Component needs: COM for the calls of one function (the
// command is single-threaded), the factory, and failures that say which step failed.
#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdio>
#include <string>

namespace ondamere::cli::wic {

using Microsoft::WRL::ComPtr;

class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};

struct Error {
  const char* step;
  HRESULT result;
};

inline void check(HRESULT result, const char* step) {
  if (FAILED(result)) throw Error{step, result};
}

inline std::string describe(const Error& e) {
  char text[96];
  std::snprintf(text, sizeof text, "%s failed, 0x%08lX", e.step, static_cast<unsigned long>(e.result));
  return text;
}

inline ComPtr<IWICImagingFactory> createFactory() {
  ComPtr<IWICImagingFactory> factory;
  check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)),
        "creating the imaging factory");
  return factory;
}

}  // namespace ondamere::cli::wic
