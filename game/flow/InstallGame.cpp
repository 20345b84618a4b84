#include "game/flow/InstallGame.h"

#include "framework/core/App.h"
#include "framework/net/HttpKit.h"
#include "framework/net/MailKit.h"
#include "framework/res/ProcedureLauncher.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "game/flow/GameScreens.h"
#include "game/flow/Root.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"

namespace Marigold {

using Loom::App;

namespace {

// The sprites that view templates name (the UI sprite kit) come through the resource kit.
std::shared_ptr<Engine::Sprite> LoadTemplateSprite(const std::string& path) {
  auto* res = App::Res();
  return res ? res->LoadAsset<Engine::Sprite>(path, "UISprites") : nullptr;
}

}  // namespace

Engine::NodePtr InstallGame(const GameOptions& options) {
  Loom::RegisterUiComponents();  // the engine's UI components and the framework's
  App::RegisterComponentType();
  Root::RegisterComponentTypes();
  App::SetKitMakers({
      .res = &Loom::ResKit::Maker(),
      .ui = &Loom::UIKit::Maker(),
      .http = &Loom::HttpKit::Maker(),
      .lingo = &Loom::LingoKit::Maker(),
      .mail = &Loom::MailKit::Maker(),
  });
  App::SetLaunchProcedure(App::Procedures::StateType::Of<Loom::ProcedureLauncher>());
  App::SetStartUpLogger(options.logger);
  Engine::RenderAssets::SetSpriteLoader(LoadTemplateSprite);
  InstallGameScreens();
  // The room feature starts with the game's RoomHandler once there is one:
  // Root::SetRoomHandler(std::make_shared<RoomHandler>()) belongs here.

  Engine::NodePtr app = Engine::Node::Create("App");
  app->AddComponent<App>("Marigold");
  return app;
}

}  // namespace Marigold
