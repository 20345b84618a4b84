#pragma once
// The game's small modal dialogs: the yes/no dialog that reports which of its three buttons closed
// it, the one-button dialog with a picture that its opener feeds, and the notice of missing coins.
#include <functional>
#include <memory>
#include <string>

#include "features/common/TranslatedView.h"
#include "framework/ui/UIView.h"
#include "platform/core/Ref.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Marigold {

// Open arguments: [0] title, [1] content (both strings; otherwise the template's texts stay).
//
//   co_await App::UI()->OpenAsync<ConfirmPopup>({std::string(title), std::string(content)});
//   App::UI()->GetUI<ConfirmPopup>()->OnConfirmResult = [](ConfirmPopup::ConfirResult r) { ... };
//
// A dialog closed another way (mask, back key, CloseAll) answers nothing.
class ConfirmPopup : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Common/ConfirmPopup.prefab"};
  enum class ConfirResult { OK = 0, Cancel = 1, Close = 2 };

  void ScriptGenerator() override;
  void AddEvent() override;
  void OnEnter() override;
  void OnRefresh() override;
  void RefreshInfo();

  std::function<void(ConfirResult)> OnConfirmResult;

 private:
  void Answer(ConfirResult result);

  Engine::Ref<Engine::Button> btn_close;
  Engine::Ref<Engine::Text> txt_title;
  Engine::Ref<Engine::Text> txt_content;
  Engine::Ref<Engine::Button> btn_ok;
  Engine::Ref<Engine::Button> btn_cancel;
  bool _answered = false;
};

// The widgets the picture dialog and the coin notice share.
class ImageNoticeView : public RevadadIvi::Common::TranslatedView {
 public:
  void ScriptGenerator() override;

 protected:
  Engine::Ref<Engine::Image> img_bg;
  Engine::Ref<Engine::Image> img_hint_bg;
  Engine::Ref<Engine::Image> img_hint;
  Engine::Ref<Engine::Button> btn_close;
  Engine::Ref<Engine::Text> txt_title;
  Engine::Ref<Engine::Text> txt_hint;
  Engine::Ref<Engine::Button> btn_confirm;
  Engine::Ref<Engine::Text> txt_confirm;
};

class ConfirmImagePopup : public ImageNoticeView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Common/ConfirmImagePopup.prefab"};
  static constexpr const char* ResTag = "ConfirmImagePopup";

  // Texts, the picture (an asset path of the default package) and the confirm action; without an
  // action confirm closes the dialog, with one it is the action's to close it.
  void FeedData(const std::string& titleString, const std::string& hintString, const std::string& buttonString,
                const std::string& hintImagePath, std::function<void()> callback);
};

class FindMoreCoinPopup : public ImageNoticeView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::PopupLayer, "Assets/Marigold/Bundles/Prefab/UI/Common/FindMoreCoinPopup.prefab"};
  void AddEvent() override;
};

}  // namespace Marigold
