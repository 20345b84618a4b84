/*
 * After the first answer OpenID holds a value, even an empty string.
 */
#include "game/protocol/LoginModel.h"

namespace Marigold {

void LoginModel::SetData(const Protocol::LoginAck& msgData) {
  OpenID = msgData.openid();
  PlayerID = msgData.playerid();
  ServerID = msgData.serverid();
}

}  // namespace Marigold
