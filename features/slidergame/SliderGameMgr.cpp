/*
 * Decides from the handler's mainline level and the remote config whether the slider may open, and
 * in which form. Open also stores the scene name that both forms send with their claim analytics,
 * so it has to run before a claim. Without a handler the slider counts as locked.
 */
#include "features/slidergame/SliderGameMgr.h"

#include "features/slidergame/SliderGameItem.h"
#include "features/slidergame/SliderGameView.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"

#include "framework/ui/LoomTwixtExtension.h"
#include "framework/ui/TwixtExtension.h"
#include "platform/core/Node.h"
#include "platform/core/Tween.h"
#include "services/hub/ThirdSDK.h"
#include "services/remote/RemoteConfigManager.h"

namespace RevadadIvi::SliderGame {

void SliderGameMgr::Initialize() {
  auto record = SliderGameConfig::New();
  Third::ThirdSDK::RegisterRemoteConfig(SliderGameConfig::RemoteKey, record->ToJson());
}

std::shared_ptr<SliderGameConfig> SliderGameMgr::CurrentConfig() {
  // Callers dereference the result unchecked, so a missing record is replaced by a fresh default
  // object and never by null.
  if (auto record = Third::RemoteConfigManager::GetConfig<SliderGameConfig>(SliderGameConfig::RemoteKey)) return record;
  return std::make_shared<SliderGameConfig>();
}

bool SliderGameMgr::IsUnlock() const {
  // With open_level 23, level 22 is locked and level 23 is open.
  return _silderGameHandler && _silderGameHandler->GetMainlineLevel() >= CurrentConfig()->open_level;
}

int SliderGameMgr::GetOpenUiType() const { return CurrentConfig()->uitype; }

Engine::Task<bool> SliderGameMgr::Open(std::string openSceneName, SliderGameItem* sliderGameItem) {
  // One record serves both the level check and the choice of form, even if the config changes
  // while the coroutine waits.
  auto config = CurrentConfig();
  if (!_silderGameHandler || _silderGameHandler->GetMainlineLevel() < config->open_level) co_return false;
  _openSceneName = std::move(openSceneName);

  if (config->uitype == 2) {
    Engine::Ref<Engine::Node> body;
    if (sliderGameItem) {
      sliderGameItem->Owner().SetActive(true);
      // Read after the activation because Awake is what fills Body(). The Ref, not the raw item
      // pointer, is what the loop uses across its waits.
      body = Engine::Ref<Engine::Node>(sliderGameItem->Body());
    }
    if (body) {
      // The steps run one after another, 0.4 s in all; the last must be 1.0 to leave the body at
      // its normal size.
      for (auto [scale, duration] : {std::pair{1.1f, 0.2f}, std::pair{0.91f, 0.1f}, std::pair{1.0f, 0.1f}}) {
        auto tween = Loom::TwixtExtension::FixRTL(Engine::Tween::Scale(body, scale, duration));
        auto wait = Loom::LoomTwixtExtension::ToVesk(tween);
        co_await std::move(wait);
      }
    }
  } else if (config->uitype == 1) {
    if (auto* ui = Loom::App::UI()) ui->OpenSync<SliderGameView>();
  }
  co_return true;
}

}  // namespace RevadadIvi::SliderGame
