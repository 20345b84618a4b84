#pragma once
// The debug switches read by level play, the room feature and the remote configuration: quick
// patch collection and hit-area display (kept in memory), the hit-area sizes, the requested server
// environment (stored under "RequestGatewayMode") and the alternative content host. Every setter
// confirms itself with a tool toast. Also checks the debug menu's access code, which lives in the
// settings file ("debug.access_code") and is never logged. Main thread only.
#include <string>
#include <string_view>

#include "features/room/GatewayMode.h"
#include "framework/core/LocalStorageKit.h"
#include "framework/core/Singleton.h"

namespace Marigold {

class CheatManager : public Loom::Singleton<CheatManager> {
 public:
  using GatewayMode = RevadadIvi::Common::GatewayMode;
  static constexpr const char* RequestGatewayModeKey = Loom::LocalStorageKit::kGatewayModeKey;
  static constexpr const char* AccessCodeSetting = "debug.access_code";
  static constexpr const char* CnUrlSetting = "debug.cn_url";

  bool IsQuickPatch() const { return _isQuickPatch; }
  void SetIsQuickPatch(bool value);
  bool IsShowRaycastArea() const { return _isShowRaycastArea; }
  void SetIsShowRaycastArea(bool value);
  // Hit-area sizes of level play; a value that is not a finite number of 0 or more is refused.
  bool SetMinRaycastValue(float value);
  bool SetExtRaycastValue(float value);

  // The stored mode; Release when none or when the stored number is no mode.
  GatewayMode RequestGatewayMode();
  void SetRequestGatewayMode(GatewayMode mode);

  // Makes the alternative content host the CDN base address (persisted). False, with a warning,
  // when the settings file names none.
  bool SetCNUrl();

  // Whether the typed text is the access code, compared whole. False when no code is configured.
  static bool CheckAccessCode(std::string_view typed);

  // A try of the access code from the debug menu. After kFreeCodeTries wrong codes in a row each
  // further try must wait: kFirstCodeWait seconds after the next wrong code, twice as long after
  // each one after that (at most kLongestCodeWait). A try during the wait is not looked at. The
  // count lasts for the process, so reopening the panel does not clear it; the right code does.
  enum class CodeAnswer { Right, Wrong, Wait };
  static constexpr int kFreeCodeTries = 3;
  static constexpr double kFirstCodeWait = 2.0;
  static constexpr double kLongestCodeWait = 600.0;
  CodeAnswer TryAccessCode(std::string_view typed);
  // Seconds (on the unscaled clock) until the next try is looked at; 0 when it may be made now.
  double AccessCodeWait() const;

 private:
  friend class Loom::Singleton<CheatManager>;
  CheatManager() = default;

  static double Now();

  int _wrongCodes = 0;
  double _nextCodeTry = 0.0;
  bool _isQuickPatch = false;
  bool _isShowRaycastArea = false;
};

}  // namespace Marigold
