# SPDX-License-Identifier: MIT
# Shared part of the mingw-w64 cross toolchains; the including file sets ONDAMERE_MINGW_TRIPLE
# and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)
# The POSIX thread model gives std::thread and std::mutex; linking everything statically keeps
# its runtime (and the C and C++ runtimes) inside the module, so only system DLLs are imported.
set(CMAKE_C_COMPILER ${ONDAMERE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ONDAMERE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ONDAMERE_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${ONDAMERE_MINGW_TRIPLE}-objdump)
set(CMAKE_FIND_ROOT_PATH /usr/${ONDAMERE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
# Tests of the Windows build run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
