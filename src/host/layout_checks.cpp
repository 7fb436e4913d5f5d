// SPDX-License-Identifier: MIT
// The offsets that hosts rely on. Windows hosts (32- and 64-bit) lay the records out this way;
// the Linux build uses the same packing, so the same table holds there for the same pointer size.
#include <cstddef>

#include "host/about_record.h"
#include "host/color_services.h"
#include "host/filter_record.h"

namespace ondamere::host {
namespace {

#if defined(_WIN32) || defined(__linux__)
constexpr std::size_t at(std::size_t x86, std::size_t x64) { return sizeof(void*) == 4 ? x86 : x64; }

static_assert(sizeof(void*) == 4 || sizeof(void*) == 8);
static_assert(sizeof(Boolean) == 1 && sizeof(Point) == 4 && sizeof(Rect) == 8 && sizeof(RGBColor) == 6);
static_assert(sizeof(PlugInMonitor) == 40 && sizeof(PlatformData) == sizeof(void*));

static_assert(offsetof(FilterRecord, serialNumber) == 0);
static_assert(offsetof(FilterRecord, abortProc) == at(4, 4));
static_assert(offsetof(FilterRecord, progressProc) == at(8, 12));
static_assert(offsetof(FilterRecord, parameters) == at(12, 20));
static_assert(offsetof(FilterRecord, imageSize) == at(16, 28));
static_assert(offsetof(FilterRecord, planes) == at(20, 32));
static_assert(offsetof(FilterRecord, filterRect) == at(22, 34));
static_assert(offsetof(FilterRecord, background) == at(30, 42));
static_assert(offsetof(FilterRecord, foreground) == at(36, 48));
static_assert(offsetof(FilterRecord, maxSpace) == at(44, 56));
static_assert(offsetof(FilterRecord, bufferSpace) == at(48, 60));
static_assert(offsetof(FilterRecord, inRect) == at(52, 64));
static_assert(offsetof(FilterRecord, inLoPlane) == at(60, 72));
static_assert(offsetof(FilterRecord, inHiPlane) == at(62, 74));
static_assert(offsetof(FilterRecord, outRect) == at(64, 76));
static_assert(offsetof(FilterRecord, outLoPlane) == at(72, 84));
static_assert(offsetof(FilterRecord, outHiPlane) == at(74, 86));
static_assert(offsetof(FilterRecord, inData) == at(76, 88));
static_assert(offsetof(FilterRecord, inRowBytes) == at(80, 96));
static_assert(offsetof(FilterRecord, outData) == at(84, 100));
static_assert(offsetof(FilterRecord, outRowBytes) == at(88, 108));
static_assert(offsetof(FilterRecord, isFloating) == at(92, 112));
static_assert(offsetof(FilterRecord, haveMask) == at(93, 113));
static_assert(offsetof(FilterRecord, autoMask) == at(94, 114));
static_assert(offsetof(FilterRecord, maskRect) == at(96, 116));
static_assert(offsetof(FilterRecord, maskData) == at(104, 124));
static_assert(offsetof(FilterRecord, maskRowBytes) == at(108, 132));
static_assert(offsetof(FilterRecord, backColor) == at(112, 136));
static_assert(offsetof(FilterRecord, foreColor) == at(116, 140));
static_assert(offsetof(FilterRecord, hostSig) == at(120, 144));
static_assert(offsetof(FilterRecord, hostProc) == at(124, 148));
static_assert(offsetof(FilterRecord, imageMode) == at(128, 156));
static_assert(offsetof(FilterRecord, imageHRes) == at(132, 160));
static_assert(offsetof(FilterRecord, imageVRes) == at(136, 164));
static_assert(offsetof(FilterRecord, floatCoord) == at(140, 168));
static_assert(offsetof(FilterRecord, wholeSize) == at(144, 172));
static_assert(offsetof(FilterRecord, monitor) == at(148, 176));
static_assert(offsetof(FilterRecord, platformData) == at(188, 216));
static_assert(offsetof(FilterRecord, bufferProcs) == at(192, 224));
static_assert(offsetof(FilterRecord, resourceProcs) == at(196, 232));
static_assert(offsetof(FilterRecord, processEvent) == at(200, 240));
static_assert(offsetof(FilterRecord, displayPixels) == at(204, 248));
static_assert(offsetof(FilterRecord, handleProcs) == at(208, 256));
static_assert(offsetof(FilterRecord, supportsDummyChannels) == at(212, 264));
static_assert(offsetof(FilterRecord, supportsAlternateLayouts) == at(213, 265));
static_assert(offsetof(FilterRecord, wantLayout) == at(214, 266));
static_assert(offsetof(FilterRecord, filterCase) == at(216, 268));
static_assert(offsetof(FilterRecord, dummyPlaneValue) == at(218, 270));
static_assert(offsetof(FilterRecord, premiereHook) == at(220, 272));
static_assert(offsetof(FilterRecord, advanceState) == at(224, 280));
static_assert(offsetof(FilterRecord, supportsAbsolute) == at(228, 288));
static_assert(offsetof(FilterRecord, wantsAbsolute) == at(229, 289));
static_assert(offsetof(FilterRecord, getPropertyObsolete) == at(232, 292));
static_assert(offsetof(FilterRecord, cannotUndo) == at(236, 300));
static_assert(offsetof(FilterRecord, supportsPadding) == at(237, 301));
static_assert(offsetof(FilterRecord, inputPadding) == at(238, 302));
static_assert(offsetof(FilterRecord, outputPadding) == at(240, 304));
static_assert(offsetof(FilterRecord, maskPadding) == at(242, 306));
static_assert(offsetof(FilterRecord, samplingSupport) == at(244, 308));
static_assert(offsetof(FilterRecord, reservedByte) == at(245, 309));
static_assert(offsetof(FilterRecord, inputRate) == at(248, 312));
static_assert(offsetof(FilterRecord, maskRate) == at(252, 316));
static_assert(offsetof(FilterRecord, colorServices) == at(256, 320));
static_assert(sizeof(FilterRecord) == at(260, 328));

static_assert(offsetof(AboutRecord, platformData) == 0);
static_assert(offsetof(AboutRecord, sSPBasic) == at(4, 8));
static_assert(offsetof(AboutRecord, plugInRef) == at(8, 16));
static_assert(offsetof(AboutRecord, reserved) == at(12, 24));
static_assert(sizeof(AboutRecord) == at(256, 272));

static_assert(offsetof(ColorServicesInfo, selector) == 4);
static_assert(offsetof(ColorServicesInfo, sourceSpace) == 6);
static_assert(offsetof(ColorServicesInfo, resultSpace) == 8);
static_assert(offsetof(ColorServicesInfo, resultGamutInfoValid) == 10);
static_assert(offsetof(ColorServicesInfo, resultInGamut) == 11);
static_assert(offsetof(ColorServicesInfo, reservedSourceSpaceInfo) == at(12, 16));
static_assert(offsetof(ColorServicesInfo, reservedResultSpaceInfo) == at(16, 24));
static_assert(offsetof(ColorServicesInfo, colorComponents) == at(20, 32));
static_assert(offsetof(ColorServicesInfo, reserved) == at(28, 40));
static_assert(offsetof(ColorServicesInfo, selectorParameter) == at(32, 48));
static_assert(sizeof(ColorServicesInfo) == at(36, 56));
#endif

}  // namespace
}  // namespace ondamere::host
