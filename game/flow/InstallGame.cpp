/*
 * Registers the component types, kits and start-up hooks with App, Root and the managers, and only
 * then creates the "App" node. Adding the App component comes last, because the settings above it
 * are static ones that the application's start-up relies on. A new kit or hook therefore belongs
 * before the node is created.
 */
#include "game/flow/InstallGame.h"

#include "features/room/RoomMgr.h"
#include "features/slidergame/SliderGameItem.h"
#include "framework/core/App.h"
#include "framework/net/HttpKit.h"
#include "framework/net/MailKit.h"
#include "framework/res/ProcedureLauncher.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "game/flow/GameScreens.h"
#include "game/flow/ProcedureCheckMode.h"
#include "game/flow/Root.h"
#include "game/home/RoomHandler.h"
#include "game/home/RoomViews.h"

namespace Marigold {

using Loom::App;

std::string LingoLanguageSource::CurrentLanguageName() const {
  const auto* lingo = App::Lingo();
  // Without a localisation kit the name is empty, not an error, so the mail kit can ask at any
  // moment.
  return lingo ? std::string(Loom::NameOf(lingo->CurrentLanguage)) : "";
}

Engine::NodePtr InstallGame(const GameOptions& options) {
  Loom::RegisterUiComponents();  // the engine's UI components and the framework's
  App::RegisterComponentType();
  Root::RegisterComponentTypes();
  RevadadIvi::SliderGame::SliderGameItem::RegisterComponentType();
  App::SetKitMakers({
      .res = &Loom::ResKit::Maker(),
      .ui = &Loom::UIKit::Maker(),
      .http = &Loom::HttpKit::Maker(),
      .lingo = &Loom::LingoKit::Maker(),
      .mail = &Loom::MailKit::Maker(),
  });
  Loom::MailKit::SetLanguageSource(std::make_shared<LingoLanguageSource>());
  App::SetLaunchProcedure(App::Procedures::StateType::Of<Loom::ProcedureLauncher>());
  App::SetStartUpLogger(options.logger);
  InstallGameScreens();
  ProcedureCheckMode::Install();
  // Root's room step reads this handler later; if none is set, it logs a warning and leaves the
  // room feature off.
  Root::SetRoomHandler(std::make_shared<RoomHandler>());
  RevadadIvi::Room::RoomMgr::Instance().SetViews(std::make_shared<RoomViews>());

  Engine::NodePtr app = Engine::Node::Create("App");
  app->AddComponent<App>("Marigold");
  return app;
}

}  // namespace Marigold
