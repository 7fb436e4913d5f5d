// SPDX-License-Identifier: MIT
#pragma once
// Basic types, procedure types, selectors and result codes of the filter plug-in interface, laid
// out as hosts expect them (plain integers of fixed width; pointers are pointer-sized).
#include <cstdint>

// Every procedure and the entry use the C calling convention on 32-bit Windows.
#if defined(_WIN32) && !defined(_WIN64)
#define ONDAMERE_HOST_CALL __cdecl
#else
#define ONDAMERE_HOST_CALL
#endif

namespace ondamere::host {

using Boolean = std::uint8_t;  // one byte: 0 false, anything else true
using OSErr = std::int16_t;    // result code
using OSType = std::uint32_t;  // four-character code
using Fixed = std::int32_t;    // 16.16 fixed point
using Handle = char**;         // opaque, owned by the host

struct Point {
  std::int16_t v;  // row
  std::int16_t h;  // column
};

struct Rect {
  std::int16_t top;
  std::int16_t left;
  std::int16_t bottom;
  std::int16_t right;
};

inline constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// 16 bits per channel.
struct RGBColor {
  std::uint16_t red;
  std::uint16_t green;
  std::uint16_t blue;
};

struct PlugInMonitor {
  Fixed gamma, redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY, ambient;
};

// The host's main window, owner of dialogs and message boxes; 0 when there is none.
struct PlatformData {
  std::intptr_t hwnd;
};

struct ColorServicesInfo;
struct BufferProcs;    // not used: opaque
struct ResourceProcs;  // not used: opaque
struct HandleProcs;    // not used: opaque

using TestAbortProc = Boolean(ONDAMERE_HOST_CALL*)();  // true: stop now
using ProgressProc = void(ONDAMERE_HOST_CALL*)(std::int32_t done, std::int32_t total);
using ColorServicesProc = OSErr(ONDAMERE_HOST_CALL*)(ColorServicesInfo* info);
using HostProc = void(ONDAMERE_HOST_CALL*)(std::int16_t selector, std::intptr_t* data);
using ProcessEventProc = void(ONDAMERE_HOST_CALL*)(void* event);
using DisplayPixelsProc = OSErr(ONDAMERE_HOST_CALL*)(const void* source, const void* sourceRect,
                                                     std::int32_t dstRow, std::int32_t dstCol,
                                                     void* platformContext);
using AdvanceStateProc = OSErr(ONDAMERE_HOST_CALL*)();
using GetPropertyProc = OSErr(ONDAMERE_HOST_CALL*)(OSType signature, OSType key, std::int32_t index,
                                                   std::intptr_t* simpleProperty, Handle* complexProperty);

// What the host asks of the entry.
enum class Selector : std::int16_t { About = 0, Parameters = 1, Prepare = 2, Start = 3, Continue = 4, Finish = 5 };

// Results towards the host.
inline constexpr OSErr kResultOk = 0;
inline constexpr OSErr kResultUnsupportedImage = -1;  // fewer than 3 planes
inline constexpr OSErr kResultOutOfMemory = -108;     // missing memory or missing buffer
inline constexpr OSErr kResultCancelled = -128;       // cancelled or aborted

// FilterRecord::filterCase.
enum class FilterCase : std::int16_t {
  Unset = 0,
  FlatImage = 1,
  FlatImageWithSelection = 2,
  FloatingSelection = 3,
  EditableTransparency = 4,
  EditableTransparencyWithSelection = 5,
  ProtectedTransparency = 6,
  ProtectedTransparencyWithSelection = 7,
};

}  // namespace ondamere::host
