/*
 * Files incoming chat notifications by type and signals listeners, who then read the lists back.
 */
#include "game/protocol/ChatModel.h"

#include "framework/core/App.h"
#include "game/data/Define.h"

namespace Marigold {

void ChatModel::AddMsg(const Protocol::ChatNtf& msgData) {
  _messages[msgData.type()].push_back(msgData);
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent(Define::Net::RECEIVECHATMSG);
}

const std::vector<Protocol::ChatNtf>& ChatModel::GetAllMsg(Protocol::ChatType chatType) const {
  // One shared empty list, so the lookup can return a reference without inserting a key.
  static const std::vector<Protocol::ChatNtf> kNone;
  auto found = _messages.find(chatType);
  return found == _messages.end() ? kNone : found->second;
}

}  // namespace Marigold
