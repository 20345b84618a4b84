#pragma once
// The full-screen placeholder of a shown ad: a canvas on the top layer ("OrrinAdPlaceholder")
// with the ad's format and network, a close button ("root/btn_close"), a tap area that counts as
// a click on the ad ("root/btn_ad"), and for rewarded ads a countdown until the reward is earned
// ("root/countdown"). The mediation stand-in opens it for every shown ad while a UI system runs.
#include <memory>

#include "platform/core/Node.h"
#include "platform/sdk/Orrin.h"

namespace Engine::Sdk {

class AdPlaceholderView : public IAdPresenter {
 public:
  static constexpr const char* RootName = "OrrinAdPlaceholder";

  void Open(const AdInfo& ad, double rewardSeconds) override;
  void Close() override;
  Node* Root() const { return _root.Get(); }

 private:
  Ref<Node> _root;
};

}  // namespace Engine::Sdk
