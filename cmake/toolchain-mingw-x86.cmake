# SPDX-License-Identifier: MIT
# 32-bit Windows with mingw-w64 (Debian: g++-mingw-w64-i686).
set(ONDAMERE_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)  # as the x86 tests of the model and math folders spell it
# Doubles in SSE2 registers, as on x64: the x87 unit's 80-bit intermediates would change results.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
