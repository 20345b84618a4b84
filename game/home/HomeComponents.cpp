/*
 * Ties names to component classes in the registry, so that templates can refer to the components
 * by name. Each string has to stay equal to the name the templates carry; renaming a class alone
 * does not change it.
 */
#include "game/home/HomeComponents.h"

#include "features/room/RoomList.h"
#include "game/data/RotatingRing.h"
#include "game/home/HomeGuides.h"
#include "game/home/MainBView.h"
#include "game/home/MainBottom.h"
#include "game/home/ThumItemNew.h"
#include "platform/core/Template.h"

namespace Marigold {

void RegisterHomeComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<MainBottom>("MainBottom");
  ComponentRegistry::Register<MainBView>("MainBView");
  ComponentRegistry::Register<SyncScrollWithObject>("SyncScrollWithObject");
  ComponentRegistry::Register<ThumItemNew>("ThumItemNew");
  ComponentRegistry::Register<TutorialHintsRewardPopup>("TutorialHintsRewardPopup");
  ComponentRegistry::Register<TutorialRoomPopup>("TutorialRoomPopup");
  ComponentRegistry::Register<MainViewAnimation>("MainViewAnimation");
  // The room list and the spinner register through functions of their own, so their names are kept
  // with those classes.
  RevadadIvi::Room::RoomList::RegisterComponentTypes();
  RotatingRing::RegisterComponentType();  // the loading spinners
}

}  // namespace Marigold
