/*
 * Runs the UI's part of a frame through three hooks on the current runtime. The render hook lays
 * out, builds the frame and its draw list, draws, and then clears the list; List() builds both
 * again when asked after that.
 */
#include "platform/ui/UiSystem.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Display.h"
#include "platform/render/TextRaster.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"

namespace Engine {
namespace {
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
}  // namespace

UiSystem* UiSystem::s_current = nullptr;

UiSystem::UiSystem(Display* display) : _display(display), _runtime(Runtime::Current()) {
  if (s_current) LogWarning("a second UI system replaces the current one");
  s_current = this;
  if (!_runtime) {
    LogError("the UI system needs a runtime");
    return;
  }
  _hooks[0] = _runtime->AddHook(FramePhase::Input, [this] {
    Input::BeginFrame();
    _events.Process();
  });
  _hooks[1] = _runtime->AddHook(FramePhase::Render, [this] {
    PrepareFrame();
    DrawFrame();
    _list.Clear();
    _listGone = true;
  });
  _hooks[2] = _runtime->AddHook(FramePhase::EndOfFrame, [] { TextCache::EndFrame(); });
}

UiSystem::~UiSystem() {
  // The hooks are taken back only while the same runtime is current; otherwise the pointer is not
  // followed, as it may have outlived its runtime.
  if (_runtime && Runtime::Current() == _runtime)
    for (int id : _hooks) _runtime->RemoveHook(id);
  if (s_current == this) s_current = nullptr;
}

void UiSystem::PrepareFrame() {
  auto start = std::chrono::steady_clock::now();
  double rasterBefore = TextCache::RasterSeconds();
  if (_display) _display->RefreshSize();
  Canvas::ForceUpdateCanvases();
  LayoutRebuilder::RebuildAll();
  MakeList();
  double textRaster = TextCache::RasterSeconds() - rasterBefore;
  // Layout may raster text on the way: of 10 ms with 4 ms of that, 6 count as layout and 4 as
  // raster, to which DrawFrame adds its own time.
  _timings.layoutSeconds = Seconds(start) - textRaster;
  _timings.rasterSeconds = textRaster;
}

void UiSystem::MakeList() {
  _frame.Build();
  _list.Clear();
  // Without a display the frame is still built, so it can be hit-tested, and the list stays empty.
  if (_display) _frame.Draw(_list);
  _listGone = false;
}

const DrawList& UiSystem::List() {
  if (_listGone) MakeList();
  return _list;
}

void UiSystem::DrawFrame() {
  if (!_display) return;
  const DrawList& list = List();
  auto start = std::chrono::steady_clock::now();
  _display->BeginFrame(_clear, list.CoversOpaquely(_display->Width(), _display->Height()));
  _display->GetRenderer().Execute(list);
  _display->Present();
  _timings.rasterSeconds += Seconds(start);
}

}  // namespace Engine
