/*
 * Displays one message at a time by driving the alpha of a canvas group from a coroutine. Init
 * resolves the colour, Show fills the bound parts, cancels the previous run and starts FadeInOut,
 * which awaits two Fade calls with a delay between them. The cancellation source in _fading ties
 * these together: Dismiss and OnDestroy cancel it, and each Show makes a new one.
 */
#include "features/common/ToastUI.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "features/common/Toast.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

namespace RevadadIvi::Common {
namespace {

double Now() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->Time() : 0.0;
}

// The byte length of the first `count` characters (code points) of UTF-8 text.
std::size_t PrefixBytes(const std::string& text, std::size_t count) {
  // Continuation bytes (10xxxxxx) are skipped, so the index stops only on the first byte of a
  // character or at the end. For "aéb" (four bytes) and count 2 the result is 3, which keeps "é"
  // whole.
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (seen++ == count) break;
  }
  return i;
}

}  // namespace

void ToastUI::RegisterComponentType() { Engine::ComponentRegistry::Register<ToastUI>("ToastUI"); }

void ToastUI::Awake() {
  SetAlpha(0);
  // A free object: its canvas draws through the UI camera, above every view.
  if (auto* canvas = Owner().GetComponent<Engine::Canvas>(); canvas && Loom::App::UI())
    canvas->SetWorldCamera(Loom::App::UI()->GetUICamera());
}

void ToastUI::OnDestroy() {
  if (_fading) _fading->Cancel();
  // Only the instance that Toast points to clears the shared state; destroying another one leaves
  // the current toast usable.
  if (Toast::toastUI == this) {
    Toast::toastUI = nullptr;
    Toast::isLoaded = false;
  }
}

void ToastUI::Init(const std::string& text, float duration, ToastColor color, ToastPosition position) {
  const auto index = static_cast<std::size_t>(color);
  // A value outside the palette falls back to black; a negative one becomes a huge index and does
  // the same.
  Show(text, duration, index < colors.size() ? colors[index] : Engine::Color::Black(), position);
}

void ToastUI::Init(const std::string& text, float duration, Engine::Color color, ToastPosition position) {
  Show(text, duration, color, position);
}

std::string ToastUI::Clip(const std::string& text) const {
  // A negative limit counts as 0, which turns any non-empty text into "...".
  const std::size_t limit = static_cast<std::size_t>(std::max(0, maxTextLength));
  const std::size_t bytes = PrefixBytes(text, limit);
  return bytes < text.size() ? text.substr(0, bytes) + "..." : text;
}

void ToastUI::Show(const std::string& text, float duration, Engine::Color color, ToastPosition position) {
  if (uiText) uiText->SetText(Clip(text));
  if (uiImage) uiImage->SetColor(color);
  if (uiContentVerticalLayoutGroup)
    uiContentVerticalLayoutGroup->childAlignment = static_cast<Engine::TextAnchor>(position);
  // Must come before the new source is made: it cancels the old run, which would otherwise write
  // the same alpha, and it resets _fading.
  Dismiss();
  _fading = std::make_shared<Engine::CancellationSource>();
  FadeInOut(duration, fadeDuration, _fading->Token()).Forget();
}

void ToastUI::Dismiss() {
  if (_fading) _fading->Cancel();
  _fading.reset();
  SetAlpha(0);
}

void ToastUI::SetAlpha(float alpha) {
  if (uiCanvasGroup) uiCanvasGroup->SetAlpha(alpha);
}

Engine::Task<void> ToastUI::FadeInOut(float toastDuration, float fade, Engine::CancellationToken token) {
  // The component can be destroyed while the coroutine is suspended, so self is tested after a
  // frame wait before members are used.
  Engine::Ref<ToastUI> self(this);
  co_await Engine::NextFrame(token);
  if (!self) co_return;
  if (uiContentVerticalLayoutGroup)
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(&uiContentVerticalLayoutGroup->Owner());
  co_await Engine::NextFrame(token);
  Engine::Task<void> fadeIn = Fade(0, 1, fade, token);
  co_await std::move(fadeIn);
  // The duration counts from full opacity: 2 s with 0.3 s fades takes about 2.6 s in total.
  co_await Engine::Delay(toastDuration, false, token);
  Engine::Task<void> fadeOut = Fade(1, 0, fade, token);
  co_await std::move(fadeOut);
}

// Frame by frame on game time, from start to end.
Engine::Task<void> ToastUI::Fade(float startAlpha, float endAlpha, float duration, Engine::CancellationToken token) {
  Engine::Ref<ToastUI> self(this);
  if (duration <= 0) {
    SetAlpha(endAlpha);
    co_return;
  }
  const double startTime = Now();
  float alpha = startAlpha;
  while (alpha != endAlpha) {
    // The clamp makes t exactly 1 at the end, so alpha equals endAlpha and the loop stops. Halfway
    // through a fade alpha is 0.5 in either direction.
    const float t = std::clamp(static_cast<float>((Now() - startTime) / duration), 0.0f, 1.0f);
    alpha = startAlpha + (endAlpha - startAlpha) * t;
    SetAlpha(alpha);
    co_await Engine::NextFrame(token);
    if (!self) co_return;
  }
  SetAlpha(endAlpha);
}

}  // namespace RevadadIvi::Common
