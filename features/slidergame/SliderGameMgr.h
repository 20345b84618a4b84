#pragma once
// The multiplier slider offered after a won level: whether it is unlocked, how it shows, and
// opening it. It reaches the host only through the ISilderGameHandler set by the result screen.
// Main thread only.
#include <memory>
#include <string>

#include "features/slidergame/ISilderGameHandler.h"
#include "features/slidergame/SliderGameConfig.h"
#include "framework/core/Singleton.h"
#include "platform/core/Task.h"

namespace RevadadIvi::SliderGame {

class SliderGameItem;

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
  Engine::Task<bool> Open(std::string openSceneName, SliderGameItem* sliderGameItem);
  const std::string& GetOpenSceneName() const { return _openSceneName; }

  // The record under "slider_game_config", or the defaults when none is registered.
  static std::shared_ptr<SliderGameConfig> CurrentConfig();

 private:
  friend class Loom::Singleton<SliderGameMgr>;
  SliderGameMgr() = default;

  std::shared_ptr<ISilderGameHandler> _silderGameHandler;
  std::string _openSceneName;
};

}  // namespace RevadadIvi::SliderGame
