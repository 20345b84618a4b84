/*
 * Runs the panel with which a reviewer passes or rejects a level. Attach creates the panel and
 * gives it the level, whose pass count SetLevelData fetches and shows. A pass or reject click goes
 * through OnBtnPassCallback, which asks for confirmation, and then ChangePassCountMeta, which
 * changes the count, shows it for a moment and returns to the list. Both steps are coroutines that
 * can outlive the panel, so they hold a Ref to it and test that after waiting.
 */
#include "game/tools/CheckModeComp.h"

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/ResKit.h"
#include "framework/ui/UIBase.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/play/ConfirmPopup.h"
#include "game/tools/CheckLoadingView.h"
#include "game/tools/CheckModeFlow.h"
#include "game/tools/CheckPsdManager.h"
#include "game/tools/ToolText.h"
#include "game/tools/ToolToast.h"

namespace Marigold {

using Loom::UIBase;
using Loom::Utility::UIButton;

CheckModeComp* CheckModeComp::Attach(Engine::Node& parent, LevelConfigPtr levelData) {
  auto* res = Loom::App::Res();
  auto prefab = res ? res->LoadAsset<Engine::Node>(TemplatePath, TemplatePath) : nullptr;
  if (!prefab) {
    Loom::LogKit::E("CheckModeComp: no template at " + std::string(TemplatePath));
    return nullptr;
  }
  // The loaded prefab goes to the overload below, which can also be called with a prefab from
  // elsewhere.
  return Attach(*prefab, parent, std::move(levelData));
}

CheckModeComp* CheckModeComp::Attach(const Engine::Node& prefab, Engine::Node& parent, LevelConfigPtr levelData) {
  Engine::NodePtr panel = Engine::Instantiate(prefab, &parent);
  // Uses the component the prefab already carries, or adds one, so there is no second one on the
  // node.
  auto* comp = panel->GetOrAddComponent<CheckModeComp>();
  comp->SetLevelData(std::move(levelData));
  return comp;
}

void CheckModeComp::Start() {
  ToolText::SetLabels(&Owner(), {{"btn_pass/txt_label", "qa_pass"},
                                 {"btn_not_pass/txt_label", "qa_reject"},
                                 {"bnt_back/txt_label", "qa_back_to_list"}});
  UIButton::AddButtonListener(UIBase::FindChild(&Owner(), "bnt_back"), [this] { OnBtnBackClick(); });
  // The argument is the change to the pass count: 1 for a pass and -1 for a rejection.
  UIButton::AddButtonListener(UIBase::FindChild(&Owner(), "btn_pass"), [this] { OnBtnPassCallback(1).Forget(); });
  UIButton::AddButtonListener(UIBase::FindChild(&Owner(), "btn_not_pass"), [this] { OnBtnPassCallback(-1).Forget(); });
}

void CheckModeComp::SetLevelData(LevelConfigPtr levelData) {
  _levelData = std::move(levelData);
  // Without level data there is no asset id to look up, so the count is set to the value for a
  // missing one.
  _passCount = _levelData ? CheckPsdManager::Instance().GetLevelPassCount(_levelData->assetId)
                          : PellardStorageHelper::MissingPassCount;
  RefreshPassCount();
}

void CheckModeComp::RefreshPassCount() { ToolText::SetPassCount(&Owner(), "txt_passcount", "P: {0}", _passCount); }

void CheckModeComp::OnBtnBackClick() { GoToCheckMode({std::any(Loom::App::GetData<std::string>("operator_name"))}); }

Engine::Task<void> CheckModeComp::OnBtnPassCallback(int diff) {
  if (!_levelData) {
    ToolToast::Show("关卡数据未空，无法操作");
    co_return;
  }
  if (_levelData->levelType == LevelType::UA) {
    ToolToast::Show("UA关卡不需要验收");
    co_return;
  }
  auto* ui = Loom::App::UI();
  if (!ui) co_return;
  // Taken before the wait, since the panel may be destroyed while the dialog opens.
  Engine::Ref<CheckModeComp> self(this);
  auto open = ui->OpenAsync<ConfirmPopup>(
      {std::string("确认"), "是否标记 PSD ID: <color=red>" + _levelData->assetId + "</color>"});
  co_await std::move(open);
  // Looked up only after opening has finished; null means that there is no dialog to attach the
  // answer to.
  auto* dialog = ui->GetUI<ConfirmPopup>();
  if (!dialog || !self) co_return;
  // The answer comes later still, so the panel is tested again at that moment. Any result other
  // than OK changes nothing.
  dialog->OnConfirmResult = [self, diff](ConfirmPopup::ConfirResult result) {
    if (result == ConfirmPopup::ConfirResult::OK && self) self->ChangePassCountMeta(diff).Forget();
  };
}

Engine::Task<void> CheckModeComp::ChangePassCountMeta(int diffNum) {
  Engine::Ref<CheckModeComp> self(this);
  if (auto* ui = Loom::App::UI()) ui->OpenSync<CheckLoadingView>({std::any(CheckLoadingView::LoadingType::Normal)});
  auto change = CheckPsdManager::Instance().ChangePassCountMeta(_levelData, diffNum);
  const int count = co_await std::move(change);
  // Closed before the panel is tested: with the order reversed, a panel that has gone would leave
  // the overlay on the screen.
  CheckLoadingView::CloseLoading(nullptr);
  if (!self) co_return;
  _passCount = count;
  RefreshPassCount();
  // On the frame loop, not tied to the panel: the list comes back even when the panel has gone.
  auto wait = Engine::Delay(ShowCountMs / 1000.0f, true);
  co_await std::move(wait);
  GoToCheckMode({std::any(Loom::App::GetData<std::string>("operator_name"))});
}

}  // namespace Marigold
