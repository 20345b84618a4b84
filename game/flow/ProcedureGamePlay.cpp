#include "game/flow/ProcedureGamePlay.h"

#include <any>

#include "framework/core/AudioKit.h"
#include "framework/core/LogKit.h"
#include "game/data/AudioExtension.h"
#include "game/data/Define.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/play/GamePlayManager.h"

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
// view (at once) and the hints popup (animated), in that order. The game has none of the three
// yet; each joins here, through App::UI, with its view class.
void ProcedureGamePlay::CloseLevelOverlays() {}

}  // namespace Marigold
