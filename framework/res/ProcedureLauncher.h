#pragma once
// The first procedure: makes the default package of the settings asset ready in its play mode,
// makes it the resource kit's default package and goes on to ProcedureGame.
//
//   "StartLauncherProcedure" → initialise the default package → default package set
//   → "EndLauncherProcedure" → ProcedureGame
//
// Play modes: 0 editor-simulate and 1 offline (built-in files) initialise the package; 2 host
// initialises it with the row's generation and then brings it to the row's version (or, without
// one, the content host's latest), downloading the bundles that are neither built in nor cached.
// Any other mode logs "暂不支持..." and stays here. A failure ends the start-up task with its
// error reported, and the program stays in this procedure.
#include <memory>
#include <optional>

#include "framework/core/App.h"
#include "framework/res/GameSetting.h"
#include "platform/core/Task.h"

namespace Engine::Assets {
class ResourcePackage;
}

namespace Loom {

class ProcedureLauncher : public FsmState<App> {
 public:
  // The procedure entered once the default package is ready; nullopt (the default) is
  // ProcedureGame. A developer's samples go here instead of the game.
  static void SetNextProcedure(std::optional<App::Procedures::StateType> next);

  void OnEnter(const ObjectArray& args) override;
  Engine::Task<void> InitAsync();

 private:
  static Engine::Task<void> UpdateHostPackage(std::shared_ptr<Engine::Assets::ResourcePackage> package,
                                              BuiltinPackageElement row);
};

}  // namespace Loom
