/*
 * Drives the first start as one coroutine: feedback and music, then the catalogue, then the
 * language, and finally the switch to a level or home. LoadConfig and ShowLoadingViewWhileWaiting
 * run side by side and share a CatalogueWait, which tells the one whether to open the loading view
 * and the other whether to close it. The procedure change comes after the load because
 * EnterFirstProcedure looks up the level row in the catalogue.
 */
#include "game/flow/ProcedureGameEntry.h"

#include <any>
#include <charconv>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/AudioKit.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/AudioExtension.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/GameplayParam.h"
#include "game/data/PlayerDataManager.h"
#include "game/flow/GameScreens.h"
#include "game/flow/ProcedureGamePlay.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/home/LoadingView.h"
#include "game/play/GameView.h"
#include "platform/core/Device.h"
#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "services/analytics/Analytics.h"
#include "services/common/StartUpStep.h"

namespace Marigold {

using Loom::LogKit;

namespace {

void Step(const char* name, const std::function<void()>& step) {
  Third::RunStartUpStep("ProcedureGameEntry: ", name, step);
}

double RealtimeSinceStartup() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->RealtimeSinceStartup() : 0.0;
}

std::string Seconds(double seconds) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(seconds));
  return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

}  // namespace

void ProcedureGameEntry::OnEnter(const Loom::ObjectArray& args) {
  // Not awaited: OnEnter returns while the start-up goes on across later frames.
  StartUpGameLogic().Forget();
  FsmState::OnEnter(args);
}

Engine::Task<void> ProcedureGameEntry::StartUpGameLogic() {
  Step("keep awake", [] { Engine::Device::SetKeepAwake(true); });
  Step("button feedback", &InstallButtonFeedback);
  Step("home music", [] {
    auto* audio = Loom::App::Audio();
    if (audio && !audio->BGMMute()) AudioExtension::PlayBGM(audio, AudioPath::MAIN_BGM);
  });
  Step("level screens", &PrepareLevelScreens);
  // An exception from the load is logged here so that the language, the first procedure and the
  // splash removal still follow.
  try {
    co_await LoadConfig();
  } catch (const std::exception& e) {
    LogKit::E(std::string("ProcedureGameEntry: LoadConfig failed: ") + e.what());
  }
  Step("language", [] {
    if (auto* lingo = Loom::App::Lingo()) lingo->InitGameLanguage();
  });
  Step("first procedure", &EnterFirstProcedure);
  Step("splash", &DestroySplash);
}

Engine::Task<void> ProcedureGameEntry::LoadConfig() {
  double start = RealtimeSinceStartup();
  auto& config = ConfigManager::Instance();
  config.IsFirstConfigLoaded = false;
  LogKit::I("[Config] 初始化加载配置表");
  // Shared ownership, because the delayed coroutine may wake after LoadConfig has finished and
  // must still be able to read the flags.
  auto wait = std::make_shared<CatalogueWait>();
  ShowLoadingViewWhileWaiting(wait).Forget();
  for (int attempt = 0;; ++attempt) {
    bool loaded = co_await LoadAnyCatalogue();
    // With kCatalogueRetries at 1, attempt 0 fails, shows the message and pauses 5 seconds;
    // attempt 1 then ends the loop whatever its result. That makes two loads at most.
    if (loaded || attempt == kCatalogueRetries) break;
    auto* lingo = Loom::App::Lingo();
    GameScreens().OpenToastPopup(lingo ? lingo->Translate("check_net") : std::string("check_net"));
    auto pause = Engine::Delay(kCatalogueRetrySeconds, /*ignoreTimeScale=*/true);
    co_await pause;
  }
  // Cleared before the view is closed, so a delay that ends later finds nothing to wait for and
  // opens no view.
  wait->waiting = false;
  if (wait->shown) GameScreens().CloseLoadingView();  // before the level opens a loading view of its own
  // Reached with or without a catalogue; EnterFirstProcedure copes with a missing row by going
  // home.
  config.IsFirstConfigLoaded = true;
  if (auto* events = Loom::App::Event()) events->DispatchEvent(Define::Event::GATEWAYLOADCONFIG);
  LogKit::I(Loom::Format("加载主线配置耗时：{0}s", {Seconds(RealtimeSinceStartup() - start)}));
}

Engine::Task<bool> ProcedureGameEntry::LoadAnyCatalogue() {
  auto& config = ConfigManager::Instance();
  bool loaded = false;
  // An exception from either load counts as a failed attempt, so the caller's retry handles it
  // like a plain false.
  try {
    loaded = co_await config.LoadMainlineConfig("", 0);
    if (!loaded) loaded = co_await config.LoadFallbackMainlineConfig();
  } catch (const std::exception& e) {
    LogKit::E(std::string("ProcedureGameEntry: catalogue load failed: ") + e.what());
  }
  co_return loaded;
}

Engine::Task<void> ProcedureGameEntry::ShowLoadingViewWhileWaiting(std::shared_ptr<CatalogueWait> wait) {
  auto delay = Engine::Delay(kLoadingViewDelaySeconds, /*ignoreTimeScale=*/true);
  co_await delay;
  // A load of 0.2 seconds has cleared the flag by the time the 0.5 second delay ends, so no view
  // flashes up. A load of 2 seconds shows the view from 0.5 seconds until the end.
  if (!wait->waiting) co_return;
  GameScreens().OpenLoadingView();
  wait->shown = true;
}

void ProcedureGameEntry::OnButtonClick(Loom::Utility::BtnSoundType sound, Loom::Utility::BtnVibrationType vibration) {
  // Sound and vibration are tested separately, so a button can have one, both or neither; other
  // types do nothing here.
  if (sound == Loom::Utility::BtnSoundType::NormalClick)
    AudioExtension::PlayEffect(Loom::App::Audio(), AudioPath::BTN_CLICK);
  if (vibration == Loom::Utility::BtnVibrationType::LightImpact)
    Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::LightImpact);
}

void ProcedureGameEntry::InstallButtonFeedback() {
  // After the handlers already there, once per process.
  static bool installed = false;
  // The guard keeps a second entry from adding the listener again, which would double the click
  // sound and haptic.
  if (installed) return;
  Loom::Utility::UIButton::BtnClickPreCallback.AddListener(&OnButtonClick);
  installed = true;
}

void ProcedureGameEntry::EnterFirstProcedure() {
  int level = PlayerDataManager::Instance().CurrMainlineLevel();
  // Only level 1 opens directly; any other number goes to the home screen.
  if (level != 1) {
    Loom::App::ChangeProcedure<ProcedureMainPlay>();
    return;
  }
  Third::Analytics::Track(kClickStartEvent, {{"level", 1}});
  LevelConfigPtr row = ConfigManager::Instance().GetLevelConfigData(level, LevelType::Mainline);
  if (!row) {
    Loom::App::ChangeProcedure<ProcedureMainPlay>();
    return;
  }
  GameplayParam param;
  param.levelConfig = std::move(row);
  // The element must hold exactly a GameplayParam, since ProcedureGamePlay::ReadParam casts to
  // that type and treats anything else as no level.
  Loom::App::ChangeProcedure<ProcedureGamePlay>({std::any(param)});
}

// The pictures of the loading view and the play screen are decoded while the game starts and
// while the home screen shows, so that opening a level does not decode them.
void ProcedureGameEntry::PrepareLevelScreens() {
  if (auto* ui = Loom::App::UI()) {
    ui->PreparePictures<LoadingView>();
    ui->PreparePictures<GameView>();
  }
}

void ProcedureGameEntry::DestroySplash() {
  auto* runtime = Engine::Runtime::Current();
  // Without a runtime or a splash node there is nothing to destroy, and the step ends quietly.
  if (Engine::Node* splash = runtime ? runtime->FindNode(kSplashPath) : nullptr) Engine::Destroy(splash);
}

}  // namespace Marigold
