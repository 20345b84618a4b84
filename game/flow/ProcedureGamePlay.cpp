#include "game/flow/ProcedureGamePlay.h"

#include <any>

#include "framework/core/AudioKit.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/AudioExtension.h"
#include "game/data/Define.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/home/SettingView.h"
#include "game/home/SmallPopups.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameSuccessView.h"

namespace Marigold {

GameplayParam ProcedureGamePlay::ReadParam(const Loom::ObjectArray& args) {
  if (!args.empty()) {
    if (const auto* param = std::any_cast<GameplayParam>(&args[0])) return *param;
  }
  Loom::LogKit::E("ProcedureGamePlay: entered without a GameplayParam; going home");
  return {};
}

void ProcedureGamePlay::OnEnter(const Loom::ObjectArray& args) {
  GameplayParam param = ReadParam(args);
  Loom::App::SetData(Define::Const::ISCHECKMODE, param.isCheckMode);
  EnterScene(param);
  FsmState::OnEnter({});
}

void ProcedureGamePlay::EnterScene(const GameplayParam& param) {
  auto& level = GamePlayManager::Instance();
  level.Initialize();
  if (param.levelConfig) {
    PlayLevelMusic();
    level.StartGame(param.levelConfig);
  } else if (param.levelIdx == 0) {
    Loom::App::ChangeProcedure<ProcedureMainPlay>();
  } else {
    PlayLevelMusic();
    level.StartGame(param.levelIdx);
  }
}

void ProcedureGamePlay::OnLeave(std::function<void()> callback) {
  CloseLevelOverlays();
  GamePlayManager::Instance().Dispose(std::move(callback));
}

void ProcedureGamePlay::PlayLevelMusic() {
  auto* audio = Loom::App::Audio();
  if (audio && audio->BGMMute()) return;
  AudioExtension::PlayBGM(audio, AudioPath::GAME_BGM);
}

// The views that sit over a level close before it goes: the settings view (animated), the result
// view (at once) and the hints popup (animated), in that order. A view not open, or already on its
// way out, is left as it is.
void ProcedureGamePlay::CloseLevelOverlays() {
  auto* ui = Loom::App::UI();
  if (!ui) return;
  const auto closeIfOpen = [ui](Loom::UIType type, bool immediately) {
    if (ui->GetUI(type) && !ui->IsClosing(type)) ui->Close(type, {}, immediately);
  };
  closeIfOpen(typeid(SettingView), false);
  closeIfOpen(typeid(GameSuccessView), true);
  closeIfOpen(typeid(HintsPopup), false);
}

}  // namespace Marigold
