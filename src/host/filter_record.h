// SPDX-License-Identifier: MIT
#pragma once
// The host's filter parameter block: every field up to colorServices, in the published order,
// under 4-byte packing (on 64-bit hosts pointers sit on 4-byte boundaries). Hosts may pass a
// longer block; nothing after colorServices is read. Offsets are pinned in layout_checks.cpp.
// Linux uses the same packing, so its sanitizer builds catch what would be misaligned on Windows:
// read the fields by value, never bind a reference or pointer to a pointer-sized field.
#include <cstdint>

#include "host/host_types.h"

namespace ondamere::host {

#pragma pack(push, 4)
struct FilterRecord {
  std::int32_t serialNumber;
  TestAbortProc abortProc;
  ProgressProc progressProc;
  Handle parameters;
  Point imageSize;  // v = height, h = width
  std::int16_t planes;
  Rect filterRect;
  RGBColor background;
  RGBColor foreground;
  std::int32_t maxSpace;
  std::int32_t bufferSpace;
  Rect inRect;  // written by the plug-in: the input area it wants
  std::int16_t inLoPlane;
  std::int16_t inHiPlane;
  Rect outRect;
  std::int16_t outLoPlane;
  std::int16_t outHiPlane;
  void* inData;  // planes interleaved, rows inRowBytes apart
  std::int32_t inRowBytes;
  void* outData;
  std::int32_t outRowBytes;
  Boolean isFloating;
  Boolean haveMask;
  Boolean autoMask;
  Rect maskRect;
  void* maskData;  // one byte per pixel, 255 fully selected
  std::int32_t maskRowBytes;
  std::uint8_t backColor[4];  // red, green, blue, unused
  std::uint8_t foreColor[4];
  OSType hostSig;
  HostProc hostProc;
  std::int16_t imageMode;
  Fixed imageHRes;
  Fixed imageVRes;
  Point floatCoord;
  Point wholeSize;
  PlugInMonitor monitor;
  PlatformData* platformData;
  BufferProcs* bufferProcs;
  ResourceProcs* resourceProcs;
  ProcessEventProc processEvent;
  DisplayPixelsProc displayPixels;
  HandleProcs* handleProcs;
  Boolean supportsDummyChannels;
  Boolean supportsAlternateLayouts;
  std::int16_t wantLayout;
  std::int16_t filterCase;  // FilterCase
  std::int16_t dummyPlaneValue;
  void* premiereHook;
  AdvanceStateProc advanceState;
  Boolean supportsAbsolute;
  Boolean wantsAbsolute;
  GetPropertyProc getPropertyObsolete;
  Boolean cannotUndo;
  Boolean supportsPadding;
  std::int16_t inputPadding;
  std::int16_t outputPadding;
  std::int16_t maskPadding;
  char samplingSupport;
  char reservedByte;
  Fixed inputRate;
  Fixed maskRate;
  ColorServicesProc colorServices;
};
#pragma pack(pop)

}  // namespace ondamere::host
