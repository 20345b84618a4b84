#pragma once
// Received chat notifications, filed by chat type in arrival order.
#include <map>
#include <vector>

#include "framework/core/BaseModel.h"
#include "game/protocol/Messages.h"

namespace Marigold {

class ChatModel : public BaseModel<ChatModel> {
  friend class Loom::Singleton<ChatModel>;

 public:
  // Files the notification under its type, then dispatches "ReceiveChatMsg" (no arguments) at once.
  void AddMsg(const Protocol::ChatNtf& msgData);
  // The stored list of the type, which later additions extend; an empty list for a type that
  // has none yet.
  const std::vector<Protocol::ChatNtf>& GetAllMsg(Protocol::ChatType chatType) const;

 private:
  ChatModel() = default;
  std::map<int, std::vector<Protocol::ChatNtf>> _messages;
};

}  // namespace Marigold
