#pragma once
// The framework's constants: event ids, storage keys, switches and key material.
#include <cstdint>
#include <string>

namespace Loom::Define {

namespace Event {
inline constexpr const char* RemoteConfigFetchSuccess = "RemoteConfigFetchSuccess";  // reserved
inline constexpr const char* EnterLauncherProcedure = "StartLauncherProcedure";      // no arguments
inline constexpr const char* ExitLauncherProcedure = "EndLauncherProcedure";         // no arguments
inline constexpr const char* CHANGE_LANGUAGE_INTERNAL = "ChangeLanguageInternal";    // no arguments
// One string: the view object's name without "(Clone)".
inline constexpr const char* OnUIViewShowAtTop = "UISHOWTOP";
}  // namespace Event

namespace Net {
inline constexpr const char* NET_CONNECT_COMPLETED = "NetConnectCompleted";  // (bool, SocketStatus), queued
inline constexpr const char* SUBNET_CONNECT_COMPLETED = "SubnetConnectEnd";  // (bool, SocketStatus), queued
inline constexpr const char* NET_RECEIVE = "NetReceiveMsg";                  // (int id, bytes), queued
// Prefix: followed by the message id in decimal; one argument, the parsed message.
inline constexpr const char* NET_RECEIVE_WITH_CMD = "NetReceiveMsgCMD";
}  // namespace Net

namespace LocalStorage {
// Prefix: followed by a generation; the package version last downloaded for it.
inline constexpr const char* GENERATION_TO_VANTRY = "GenToVantry";
inline constexpr const char* REMOTE_CONFIG = "RemoteCfg";  // reserved
inline constexpr const char* STORAGE_CDN = "StorageCDN";
inline constexpr const char* STORAGE_CDN_FALLBACK = "StorageCDNSpare";
}  // namespace LocalStorage

namespace Const {
inline constexpr bool ENABLE_ZOOM_BUFFER = true;
inline constexpr float LONG_PRESS_TIME = 3.0f;
}  // namespace Const

// Key material shared with the gateway and the packaging step. The values come from the settings
// file, read on first use: "crypto.aesKey" and "crypto.aesIv" (16 ASCII characters each), and the
// bundle scrambling's head and tail bytes "crypto.htxor_head_key" and "crypto.htxor_tail_key"
// (0 to 255; the same settings the packing tool reads). They are never logged.
namespace Crypto {
const std::string& aesKey();
const std::string& aesIv();
std::uint8_t HKEY();
std::uint8_t TKEY();
// Reads the settings file again (tests).
void Reload();
}  // namespace Crypto

}  // namespace Loom::Define

namespace Loom::BuiltinEventDefine {
namespace Gateway {
inline constexpr const char* TokenInvalid = "GateTokenInvalid";  // no arguments
}
namespace Storage {
inline constexpr const char* UpdateComplete = "LocalStorageUpdateSuccess";  // no arguments
}
}  // namespace Loom::BuiltinEventDefine
