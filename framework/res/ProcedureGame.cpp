/*
 * Starts the game by loading the root template and placing an instance of it in the scene; OnEnter
 * launches this as a task and does not wait for it.
 */
#include "framework/res/ProcedureGame.h"

#include <stdexcept>

#include "framework/res/ResKit.h"
#include "platform/core/Node.h"

namespace Loom {

std::string ProcedureGame::RootTemplatePath(const std::string& startUpAppName) {
  return "Assets/" + startUpAppName + "/Bundles/Root/Root.prefab";
}

void ProcedureGame::OnEnter(const ObjectArray& args) {
  FsmState<App>::OnEnter(args);
  StartUp().Forget();
}

Engine::Task<void> ProcedureGame::StartUp() {
  auto* app = App::Instance();
  auto* res = App::Res();
  if (app == nullptr || res == nullptr)
    throw std::runtime_error("ProcedureGame needs the application object and its resource kit");
  // A startUpAppName of "Demo" gives "Assets/Demo/Bundles/Root/Root.prefab".
  const std::string path = RootTemplatePath(app->startUpAppName);
  auto load = res->LoadAssetAsync<Engine::Node>(path, kResourceTag);
  auto root = co_await std::move(load);
  // Checked before instantiating, since *root would dereference null.
  if (!root) throw std::runtime_error("the root template " + path + " could not be loaded");
  Engine::Instantiate(*root);
}

}  // namespace Loom
