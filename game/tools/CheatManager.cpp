/*
 * Applies the debug switches and limits how often the access code may be tried. The two on/off
 * switches stay in members, the hit-area sizes go to GamePlaySetting, the gateway mode to local
 * storage and the content host to the game setting. A try of the code passes through
 * TryAccessCode, which first asks AccessCodeWait, then compares through CheckAccessCode and
 * updates the count of wrong codes that sets the next wait.
 */
#include "game/tools/CheatManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/GameSetting.h"
#include "game/play/GamePlayModel.h"
#include "game/tools/ToolToast.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"

namespace Marigold {
namespace {

const char* OnOff(bool value) { return value ? "打开" : "关闭"; }

// NaN and both infinities fail the finite test; 0 is accepted.
bool IsSize(float value) { return std::isfinite(value) && value >= 0.0f; }

// The shortest text that reads back as the same float ("0.5", "12").
std::string FloatText(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

void CheatManager::SetIsQuickPatch(bool value) {
  _isQuickPatch = value;
  ToolToast::Show(std::string("快速寻找: ") + OnOff(value));
}

void CheatManager::SetIsShowRaycastArea(bool value) {
  _isShowRaycastArea = value;
  ToolToast::Show(std::string("显示点击区域: ") + OnOff(value));
}

bool CheatManager::SetMinRaycastValue(float value) {
  // A refused value leaves the old size in place and shows no toast, so the caller learns of it
  // only from the result.
  if (!IsSize(value)) return false;
  GamePlaySetting::minRaycastValue = value;
  ToolToast::Show(Loom::Format("最小点击区域: {0}", {FloatText(value)}));
  return true;
}

bool CheatManager::SetExtRaycastValue(float value) {
  if (!IsSize(value)) return false;
  GamePlaySetting::extraRaycastValue = value;
  ToolToast::Show(Loom::Format("额外点击区域: {0}", {FloatText(value)}));
  return true;
}

CheatManager::GatewayMode CheatManager::RequestGatewayMode() {
  int stored = Loom::App::LocalStorage()->GetData(RequestGatewayModeKey, static_cast<int>(GatewayMode::Release));
  // The range test takes Release as the lowest and Debug as the highest mode. A mode added outside
  // these two would be read back as Release until the bounds change.
  if (stored < static_cast<int>(GatewayMode::Release) || stored > static_cast<int>(GatewayMode::Debug))
    return GatewayMode::Release;
  return static_cast<GatewayMode>(stored);
}

void CheatManager::SetRequestGatewayMode(GatewayMode mode) {
  Loom::App::LocalStorage()->SetData(RequestGatewayModeKey, static_cast<int>(mode));
  ToolToast::Show("请杀进程重启游戏");
}

bool CheatManager::SetCNUrl() {
  auto url = Engine::Settings::GetString(CnUrlSetting);
  auto* setting = Loom::GameSettingData::Setting();
  if (url.empty() || !setting) {
    Loom::LogKit::W("no alternative content host configured");
    return false;
  }
  setting->SetCdnUrl(url);
  return true;
}

bool CheatManager::CheckAccessCode(std::string_view typed) {
  auto code = Engine::Settings::GetString(AccessCodeSetting);
  // An unset code must be refused here: an empty typed text would otherwise match it, as the loop
  // below would compare nothing.
  if (code.empty() || code.size() != typed.size()) return false;
  // Every character is compared, so the time taken does not tell how much of it matched.
  unsigned char difference = 0;
  // XOR gives 0 only for equal characters and OR keeps each bit once set, so the result is 0 only
  // when the whole text matches.
  for (std::size_t i = 0; i < code.size(); ++i) difference |= static_cast<unsigned char>(code[i] ^ typed[i]);
  return difference == 0;
}

CheatManager::CodeAnswer CheatManager::TryAccessCode(std::string_view typed) {
  // A try during the wait returns before the count changes, so it neither lengthens the wait nor
  // clears it, even with the right code.
  if (AccessCodeWait() > 0.0) return CodeAnswer::Wait;
  if (CheckAccessCode(typed)) {
    _wrongCodes = 0;
    _nextCodeTry = 0.0;
    return CodeAnswer::Right;
  }
  if (++_wrongCodes > kFreeCodeTries) {
    // The 4th wrong code gives exponent 4 - 3 - 1 = 0 and a wait of 2 s, the 5th gives 4 s, the
    // 12th 512 s; the 13th would give 1024 s and is cut to 600 s. The cap of 30 on the exponent
    // keeps the power small however long the count grows.
    const double wait = kFirstCodeWait * std::pow(2.0, std::min(_wrongCodes - kFreeCodeTries - 1, 30));
    _nextCodeTry = Now() + std::min(wait, kLongestCodeWait);
  }
  return CodeAnswer::Wrong;
}

double CheatManager::AccessCodeWait() const { return std::max(0.0, _nextCodeTry - Now()); }

double CheatManager::Now() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->UnscaledTime() : 0.0;
}

}  // namespace Marigold
