#pragma once
// The login screen the network manager shows after a disconnect; its logic object (LoginLogic)
// closes it on the login event ("LOGIN_1001") and starts the current mainline level. Open
// argument [0]: an optional bool.
#include <memory>

#include "features/common/TranslatedView.h"
#include "framework/ui/UIView.h"

namespace Marigold {

class LoginView : public RevadadIvi::Common::TranslatedView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::BaseLayer,
                                                          "Assets/Marigold/Bundles/Prefab/UI/Login/LoginView.prefab"};

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  bool IsLogin() const { return _isLogin; }

 private:
  bool _isLogin = false;
};

// The framework's sample shop screen: its buttons open the home screen, refresh itself, close it
// and disconnect the network manager.
class ShopView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::BaseLayer,
                                                          "Assets/Marigold/Bundles/Prefab/UI/Shop/ShopView.prefab"};

  void AddEvent() override;
  void OnEnter() override;
  void OnRefresh() override;
  void OnExit() override;
};

// The framework's sample test screen: it binds its children; its logic is not implemented, so it
// cannot be opened.
class TestView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::SceneLayer,
                                                          "Assets/Marigold/Bundles/Prefab/UI/Test/TestView.prefab"};

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray&) override;
  void ScriptGenerator() override;
};

}  // namespace Marigold
