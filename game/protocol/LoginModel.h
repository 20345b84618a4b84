#pragma once
// What the login answer told about the player.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/core/BaseModel.h"
#include "game/protocol/Messages.h"

namespace Marigold {

class LoginModel : public BaseModel<LoginModel> {
  friend class Loom::Singleton<LoginModel>;

 public:
  std::optional<std::string> OpenID;
  std::int64_t PlayerID = 0;
  std::int64_t ServerID = 0;

  void Initialize() override {}
  // Copies the three fields of the answer, replacing earlier values.
  void SetData(const Protocol::LoginAck& msgData);

 private:
  LoginModel() = default;
};

}  // namespace Marigold
