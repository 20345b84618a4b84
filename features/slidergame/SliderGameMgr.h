#pragma once
// The multiplier slider offered after a won level: whether it is unlocked, how it shows, and
// opening it. It reaches the host only through the ISilderGameHandler set by the result screen.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "features/slidergame/ISilderGameHandler.h"
#include "features/slidergame/SliderGameConfig.h"
#include "framework/core/Singleton.h"
#include "platform/core/Task.h"

namespace Engine {
class Node;
}

namespace RevadadIvi::SliderGame {

class SliderGameMgr : public Loom::Singleton<SliderGameMgr> {
 public:
  // Registers the default of "slider_game_config".
  void Initialize() override;
  void Dispose() override {}

  void SetHandler(std::shared_ptr<ISilderGameHandler> handler) { _silderGameHandler = std::move(handler); }
  const std::shared_ptr<ISilderGameHandler>& GetHandler() const { return _silderGameHandler; }

  // The handler's mainline level has reached the record's open_level.
  bool IsUnlock() const;
  int GetOpenUiType() const;
  // Shows the slider for the level named openSceneName: with uitype 2 the inline item (its object
  // is activated and its body pops), with uitype 1 the full-screen view; false when locked.
  Engine::Task<bool> Open(std::string openSceneName, Engine::Node* itemObject, Engine::Node* itemBody);
  const std::string& GetOpenSceneName() const { return _openSceneName; }

  // Opens the full-screen slider view (installed by the slider views).
  void SetFullScreenOpener(std::function<void()> opener) { _openFullScreen = std::move(opener); }

  // The record under "slider_game_config", or the defaults when none is registered.
  static std::shared_ptr<SliderGameConfig> CurrentConfig();

 private:
  friend class Loom::Singleton<SliderGameMgr>;
  SliderGameMgr() = default;

  std::shared_ptr<ISilderGameHandler> _silderGameHandler;
  std::string _openSceneName;
  std::function<void()> _openFullScreen;
};

}  // namespace RevadadIvi::SliderGame
