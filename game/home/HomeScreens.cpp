#include "game/home/HomeScreens.h"

#include "framework/core/LogKit.h"

namespace Marigold {
namespace {

class LoggingHomeScreens : public IHomeScreens {
 public:
  void EnterRoom() override { Drop("EnterRoom"); }
  void EnterCheckMode() override { Drop("EnterCheckMode"); }
  void OpenCollectHintsPopup() override { Drop("OpenCollectHintsPopup"); }
  void OpenCollectHintsNofullPopup() override { Drop("OpenCollectHintsNofullPopup"); }
  void OpenLvPlayedPopup(const LevelConfigPtr&) override { Drop("OpenLvPlayedPopup"); }
  void OpenCheatView() override { Drop("OpenCheatView"); }
  void ShowToast(const std::string& text, float, HomeToastPosition) override { Drop("ShowToast: " + text); }
  // A query has nothing to drop, so it answers false without logging.
  bool IsGameSuccessViewOpen() override { return false; }

 private:
  static void Drop(const std::string& what) { Loom::LogKit::W("IHomeScreens: nothing installed for " + what); }
};

LoggingHomeScreens& StandIn() {
  static LoggingHomeScreens standIn;
  return standIn;
}

// Returns a reference to the static pointer, which lets Install assign through it. The pointer
// does not own the screens.
IHomeScreens*& Installed() {
  static IHomeScreens* installed = nullptr;
  return installed;
}

}  // namespace

IHomeScreens& IHomeScreens::Get() { return Installed() ? *Installed() : StandIn(); }

void IHomeScreens::Install(IHomeScreens* screens) { Installed() = screens; }

}  // namespace Marigold
