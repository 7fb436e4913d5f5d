// SPDX-License-Identifier: MIT
#include "ui/ui_context.h"

#include "engine/preview_buffers.h"
#include "platform/clock.h"
#include "platform/module.h"
#include "platform/settings_store.h"
#include "engine/filter_run.h"
#include "presets/random_source.h"
#include "ui/commands.h"
#include "ui/control.h"
#include "ui/dialog_resources.h"
#include "ui/skin_bitmap.h"
#include "ui/skin_drawing.h"

namespace ondamere {
namespace {
constexpr std::string_view kMakerKey = "Software\\Veltmoor";
constexpr std::size_t kModulePathLimit = 400;
}  // namespace

std::string pluginsDirectory(std::string_view modulePath) {
#ifdef _WIN32
  const std::size_t cut = modulePath.find_last_of('\\');
#else
  const std::size_t cut = modulePath.find_last_of("\\/");
#endif
  return std::string(cut == std::string_view::npos ? modulePath : modulePath.substr(0, cut + 1));
}

UiContext::UiContext(UiSurface& s, platform::Module* instance, FilterRun* run) : surface(&s) {
  s.instance = instance;
  s.controlCount = 0;
  s.controls.fill(nullptr);
  s.run = run;
  if (run) {
    run->dialog = this;
    const std::string folder = pluginsDirectory(platform::moduleFileName(instance, kModulePathLimit));
    platform::setSettingString(kMakerKey, "PluginsDir", folder);  // a failure is ignored
  }
  s.presetBoxId = 0;
  s.background = nullptr;
  s.paintDC = nullptr;
  s.composeDC = nullptr;
  seedRandom(platform::tickCount());  // the random generators draw from it
}

UiContext::~UiContext() {
  UiSurface& s = *surface;
  delete s.background;
  s.background = nullptr;
  releaseCompose();
  for (std::int32_t i = 0; i < s.controlCount; ++i) {
    delete s.controls[std::size_t(i)];
    s.controls[std::size_t(i)] = nullptr;
  }
  s.controlCount = 0;
  if (s.run && s.run->dialog == this) s.run->dialog = nullptr;
}

void UiContext::releaseCompose() {
  platform::deleteCanvas(surface->composeDC);
  surface->composeDC = nullptr;
  platform::deleteImage(composeImage);
  composeImage = nullptr;
}

void UiContext::setUp(platform::Window* window, std::uint32_t backgroundId, std::uint32_t cursorId,
                      const platform::Rect* statusRect) {
  UiSurface& s = *surface;
  s.window = window;
  createDialogFonts();
  loadHandCursor(s.instance, cursorId);
  s.statusRect = statusRect ? *statusRect : platform::Rect{};
  createCompose(window);
  delete s.background;
  if (s.paintDC) {
    s.background = new SkinBitmap(s.instance, s.paintDC, backgroundId);
  } else {
    platform::Canvas* reference = platform::windowCanvas(window);
    s.background = new SkinBitmap(s.instance, reference, backgroundId);
    platform::releaseCanvas(window, reference);
  }
}

void UiContext::createCompose(platform::Window* window) {
  releaseCompose();
  const platform::Rect frame = platform::windowRect(window);
  const platform::Point corner = platform::screenToClient(window, {frame.right, frame.bottom});
  clientRect = {0, 0, corner.x, corner.y};
  platform::Canvas* reference = platform::windowCanvas(window);
  composeImage = platform::createImage(reference, clientRect.right, clientRect.bottom);
  surface->composeDC = platform::createMemoryCanvas(reference);
  platform::releaseCanvas(window, reference);
  platform::selectImage(surface->composeDC, composeImage);
  prepareCanvas(surface->composeDC);
}

platform::Canvas* UiContext::beginPaint() {
  UiSurface& s = *surface;
  // A paint inside another (a popup's loop during a pass started by a paint) must leave the outer
  // paint's canvas and record as they were.
  outerPaints_.push_back({s.paintDC, paintRecord});
  platform::sleepMilliseconds(50);
  platform::beginPaint(s.window, paintRecord);
  s.paintDC = platform::windowCanvas(s.window);
  prepareCanvas(s.paintDC);
  if (s.run && s.run->preview) s.run->preview->renderStart = 0;
  return s.paintDC;
}

void UiContext::paintAll() {
  UiSurface& s = *surface;
  const platform::Rect& u = paintRecord.update;
  if (s.background) tile(*s.background, s.paintDC, u.left, u.top, u.right, u.bottom);
  for (std::int32_t i = 0; i < s.controlCount; ++i) {
    Control* c = s.controls[std::size_t(i)];
    if (c && c->visible) c->paint(s.paintDC);
  }
}

void UiContext::endPaint() {
  UiSurface& s = *surface;
  platform::releaseCanvas(s.window, s.paintDC);
  platform::endPaint(s.window, paintRecord);
  s.paintDC = nullptr;
  if (!outerPaints_.empty()) {
    s.paintDC = outerPaints_.back().canvas;
    paintRecord = outerPaints_.back().record;
    outerPaints_.pop_back();
  }
}

bool UiContext::routeMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) {
  const std::uint32_t number = message & 0xFFFF;
  UiSurface& s = *surface;
  if (number < platform::msg::firstMouse || number > platform::msg::lastMouse || s.controlCount == 0) return false;
  platform::Canvas* outer = s.paintDC;  // a routing inside another keeps the outer canvas afterwards
  // Released by this routing whatever a control did meanwhile: one that opens a popup may see the
  // dialog paint (beginPaint and endPaint replace and clear paintDC) before it returns.
  platform::Canvas* routing = platform::windowCanvas(window);
  prepareCanvas(routing);
  s.paintDC = routing;
  bool consumed = false;
  for (std::int32_t i = 0; i < s.controlCount && !consumed; ++i) {
    Control* c = s.controls[std::size_t(i)];
    if (c && c->inputEnabled) consumed = c->handleMouse(window, message, wParam, lParam) != 0;
  }
  platform::releaseCanvas(window, routing);
  s.paintDC = outer;
  return consumed;
}

void UiContext::repaintPreview(PreviewBuffers& preview) {
  // The preview window is both a Control and the engine's PreviewBuffers.
  if (auto* control = dynamic_cast<Control*>(&preview)) repaintControl(*control);
}

bool UiContext::commandOnlyRenders(platform::WParam command) {
  return command == command::render || command == command::renderToo || command == command::shape1 ||
         command == command::shape2;
}

std::int32_t UiContext::getValue(int index) {
  if (index < 0 || index >= surface->controlCount || !surface->controls[std::size_t(index)]) return 0;
  return surface->controls[std::size_t(index)]->getValue();
}

void UiContext::setValue(int index, std::int32_t value) {
  if (index < 0 || index >= surface->controlCount || !surface->controls[std::size_t(index)]) return;
  surface->controls[std::size_t(index)]->setValue(value);
}

}  // namespace ondamere
