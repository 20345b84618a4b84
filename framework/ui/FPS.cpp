/*
 * Counts frames between two real-time marks and turns them into the rate shown on the label. Awake
 * publishes the component as the instance behind the static switches, and Start opens the first
 * counting window. Update then counts, closes a window that is due and redraws.
 */
#include "framework/ui/FPS.h"

#include <charconv>

#include "platform/core/Runtime.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"

namespace Loom {
namespace {

FPS* g_instance = nullptr;

double RealTime() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->RealtimeSinceStartup() : 0;
}

}  // namespace

bool FPS::Enable() { return g_instance && g_instance->Enabled(); }
void FPS::SetEnable(bool enable) {
  if (g_instance) g_instance->SetEnabled(enable);
}

void FPS::Awake() {
  g_instance = this;
  _label = Engine::Ref<Engine::Text>(Owner().GetOrAddComponent<Engine::Text>());
  Owner().Rect().SetSizeDelta({500, 300});
}

void FPS::Start() {
  lastInterval = RealTime();
  frames = 0;
}

void FPS::OnDestroy() {
  // A counter that woke later may have replaced the pointer, so it is cleared only by the instance
  // it names.
  if (g_instance == this) g_instance = nullptr;
}

void FPS::Update() {
  ++frames;
  double now = RealTime();
  if (now > lastInterval + updateInterval) {
    // Divides by the time really elapsed, not by updateInterval: 31 frames in 0.52 s give 59.6.
    fps = static_cast<float>(frames / (now - lastInterval));
    frames = 0;
    lastInterval = now;
  }
  Draw();
}

std::string FPS::LabelText() const {
  char digits[32];
  auto end = std::to_chars(digits, digits + sizeof digits, fps, std::chars_format::fixed, 1).ptr;
  return "FPS:" + std::string(digits, end);
}

Engine::Color FPS::LabelColor() const { return fps > 50 ? Green : fps > 25 ? Yellow : Red; }

void FPS::Draw() {
  Engine::Text* label = _label.Get();
  if (!label) return;
  int screenWidth = static_cast<int>(Engine::CameraView::CurrentScreen().x);
  // Multiplying first delays the integer truncation: a width of 1080 gives 57.
  label->SetFontSize(screenWidth * 40 / 750);
  label->SetColor(LabelColor());
  label->SetText(LabelText());
}

}  // namespace Loom
