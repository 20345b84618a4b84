#include "game/flow/ProcedureGamePlay.h"

#include <any>

#include "framework/core/AudioKit.h"
#include "framework/core/LogKit.h"
#include "game/data/AudioExtension.h"
#include "game/data/Define.h"
#include "game/flow/ProcedureMainPlay.h"

namespace Marigold {

ProcedureGamePlay::LevelHooks& ProcedureGamePlay::Level() {
  static LevelHooks hooks;
  return hooks;
}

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
  if (Level().initialize) Level().initialize();
  if (param.levelConfig) {
    PlayLevelMusic();
    if (Level().startGame) Level().startGame(param.levelConfig);
  } else if (param.levelIdx == 0) {
    Loom::App::ChangeProcedure<ProcedureMainPlay>();
  } else {
    PlayLevelMusic();
    if (Level().startGameByIndex) Level().startGameByIndex(param.levelIdx);
  }
}

void ProcedureGamePlay::OnLeave(std::function<void()> callback) {
  if (Level().closeOverlays) Level().closeOverlays();
  if (Level().dispose)
    Level().dispose(std::move(callback));
  else if (callback)
    callback();
}

void ProcedureGamePlay::PlayLevelMusic() {
  auto* audio = Loom::App::Audio();
  if (audio && audio->BGMMute()) return;
  AudioExtension::PlayBGM(audio, AudioPath::GAME_BGM);
}

}  // namespace Marigold
