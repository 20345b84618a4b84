#pragma once
// The procedure after the launcher: loads the game's root template
// "Assets/" + startUpAppName + "/Bundles/Root/Root.prefab" from the default package under the
// resource tag "ProcedureGame" (never released) and instantiates it at the scene root. The
// template's own components start the game. A failed load is reported and nothing is made.
#include <string>

#include "framework/core/App.h"
#include "platform/core/Task.h"

namespace Loom {

class ProcedureGame : public FsmState<App> {
 public:
  static constexpr const char* kResourceTag = "ProcedureGame";
  // The root template's asset path for the game's asset folder word.
  static std::string RootTemplatePath(const std::string& startUpAppName);

  void OnEnter(const ObjectArray& args) override;
  Engine::Task<void> StartUp();
};

}  // namespace Loom
