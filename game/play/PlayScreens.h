#pragma once
// Connects the level controller and the level procedure to the play screen: the controller
// opens and closes GameView through the UI kit, the procedure drives the controller, and
// leaving a level goes home. Called once at start-up, before the application object exists;
// `hooks` may come with other screens' hooks filled in (the loading view).
#include "game/play/GamePlayManager.h"

namespace Marigold {

void InstallPlayScreens(GamePlayManager::Hooks hooks = {});

}  // namespace Marigold
