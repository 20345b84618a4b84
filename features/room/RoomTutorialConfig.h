#pragma once
// One step of the room tutorial, as the host's script defines it.
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace RevadadIvi::Room {

struct RoomTutorialConfig {
  int step = 0;                            // from 1
  std::string type;                        // Define::Constant tutorial kinds
  std::string viewType;                    // name of the view class whose children the paths name
  std::array<std::string, 4> paramString;  // [0] dialog text or target path, [1] drop target path
  float paramFloat = 0;                    // vertical position of the dialog body
  int paramInt = 0;                        // delay of a wait step, milliseconds
  std::shared_ptr<std::function<void()>> beforeAction;
  std::shared_ptr<std::function<void()>> afterAction;
  bool cleanBefore = true;  // the overlay clears what it shows before this step
};

using RoomTutorialConfigPtr = std::shared_ptr<RoomTutorialConfig>;

}  // namespace RevadadIvi::Room
