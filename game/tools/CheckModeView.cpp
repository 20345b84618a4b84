/*
 * Fills a recycling grid with the catalogue levels that pass the current filter and hands the same
 * list to GameCheckModel. _renderLevels is the shared state: the cell callback, the jumps and the
 * search take positions in it, so it is replaced before the grid learns its new count. Start and
 * OnRefresh rebuild the list from the stored filter through UpdateLoopList, while a dropdown
 * change goes through ShowList and also resets the scroll position.
 */
#include "game/tools/CheckModeView.h"

#include <cctype>

#include "framework/core/LogKit.h"
#include "framework/ui/LoopGridList.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameFlow.h"
#include "game/tools/CheckPsdManager.h"
#include "game/tools/GameCheckModel.h"
#include "game/tools/ThumItem.h"
#include "game/tools/ToolText.h"
#include "game/tools/ToolToast.h"
#include "platform/ui/InputField.h"

namespace Marigold {

using Loom::Utility::UIButton;

void CheckModeView::Start() {
  UIView::Start();
  ToolText::SetLabels(&Owner(), {{"root/txt_title", "qa_check_mode"},
                                 {"root/btn_search/txt_label", "qa_search"},
                                 {"root/btn_top/txt_label", "qa_top"},
                                 {"root/btn_down/txt_label", "qa_bottom"}});
  // The options must stay in the order of kFilters, since the dropdown reports just the chosen
  // position.
  if (auto* filter = FindChildComponent<Engine::Dropdown>("root/dpd_fillter")) {
    filter->ClearOptions();
    filter->AddOptions({ToolText::Translate("qa_filter_all"), ToolText::Translate("qa_filter_checked"),
                        ToolText::Translate("qa_filter_unchecked")});
    filter->RefreshShownValue();
  }
  UpdateLoopList();
}

void CheckModeView::AddEvent() {
  UIButton::AddButtonListener(FindChild("root/btn_close"), [] { GoHome(); });
  UIButton::AddButtonListener(FindChild("root/btn_search"), [this] { OnSearch(); });
  UIButton::AddButtonListener(FindChild("root/btn_top"), [this] {
    if (!_renderLevels.empty()) OnGOToIdx(1);
  });
  UIButton::AddButtonListener(FindChild("root/btn_down"), [this] {
    if (!_renderLevels.empty()) OnGOToIdx(static_cast<int>(_renderLevels.size()) - 1);
  });
  if (auto* filter = FindChildComponent<Engine::Dropdown>("root/dpd_fillter"))
    filter->OnValueChanged().AddListener([this](int index) { RefreshLoopList(index); });
}

void CheckModeView::OnRefresh() {
  UIView::OnRefresh();
  // Pass counts are read again here, so a level changed since the last visit can move in or out of
  // the filter.
  UpdateLoopList();
}

std::vector<LevelConfigPtr> CheckModeView::FillterLevels(const std::string& fillter) {
  _fillter = fillter;
  const auto& all = ConfigManager::Instance().GetMainlineDB();
  // The unfiltered list is returned as it is, null entries included; the filtered ones below drop
  // them.
  if (fillter != "checked" && fillter != "unchecked") return all;
  const bool passed = fillter == "checked";
  std::vector<LevelConfigPtr> levels;
  // A count of 2 is above 0 and is kept for checked; 0, a negative count or MissingPassCount is
  // not, and goes to unchecked.
  for (const auto& level : all)
    if (level && (CheckPsdManager::Instance().GetLevelPassCount(level->assetId) > 0) == passed) levels.push_back(level);
  return levels;
}

void CheckModeView::UpdateLoopList() {
  // Remembered before InitLoopList, which on the first run gives the count to the grid's Init;
  // later runs set it here, with false to keep the scroll position.
  const bool wasInit = _isLoopInit;
  InitLoopList();
  if (wasInit) {
    if (auto* grid = Grid()) grid->SetItemCount(static_cast<int>(_renderLevels.size()), false);
  } else {
    _isLoopInit = true;
  }
}

void CheckModeView::InitLoopList() {
  _renderLevels = FillterLevels(_fillter);
  GameCheckModel::Instance().SetCurLevelCfgList(_renderLevels);
  auto* grid = Grid();
  if (!grid) {
    Loom::LogKit::E("CheckModeView: the template has no level grid");
    return;
  }
  if (!_isLoopInit)
    grid->Init(static_cast<int>(_renderLevels.size()),
               [this](Loom::LoopGridView* view, int index, int row, int column) {
                 return RefreshLoopList(view, index, row, column);
               });
}

Loom::LoopViewItem* CheckModeView::RefreshLoopList(Loom::LoopGridView* grid, int index, int, int) {
  if (!grid || index < 0 || index >= static_cast<int>(_renderLevels.size())) return nullptr;
  Loom::LoopViewItem* item = grid->NewListViewItem(ItemPrefab);
  if (!item) return nullptr;
  // A recycled cell that already has its ThumItem reuses it; the number shown is 1 for index 0.
  item->Owner().GetOrAddComponent<ThumItem>()->SetData(_renderLevels[index], index + 1);
  return item;
}

void CheckModeView::RefreshLoopList(int index) {
  Loom::LogKit::I("dpd_fillter = " + std::to_string(index));
  static const char* const kFilters[] = {"all", "checked", "unchecked"};
  std::vector<LevelConfigPtr> levels;
  // An index outside 0 to 2 leaves the list empty and the stored filter unchanged.
  if (index >= 0 && index < 3) levels = FillterLevels(kFilters[index]);
  ShowList(std::move(levels), true);
}

void CheckModeView::ShowList(std::vector<LevelConfigPtr> levels, bool resetPos) {
  _renderLevels = std::move(levels);
  GameCheckModel::Instance().SetCurLevelCfgList(_renderLevels);
  if (auto* grid = Grid()) grid->SetItemCount(static_cast<int>(_renderLevels.size()), resetPos);
}

void CheckModeView::OnGOToIdx(int idx) {
  if (auto* grid = Grid()) grid->GoToIndex(idx, 0);
}

// Scans from the end, so with psd ids 12, 34, 12 a search for 12 gives position 2.
int CheckModeView::FindItemIdxByPSDID(const std::string& psdId) const {
  for (int i = static_cast<int>(_renderLevels.size()) - 1; i >= 0; --i)
    if (_renderLevels[i] && ThumItem::PsdIdOf(_renderLevels[i]->assetId) == psdId) return i;
  return -1;
}

std::string CheckModeView::GetFirstNumberFromPrefix(const std::string& input) {
  // The cast below keeps isdigit defined for bytes above 127, as in UTF-8 text; "12ab" gives "12".
  std::size_t end = 0;
  while (end < input.size() && std::isdigit(static_cast<unsigned char>(input[end]))) ++end;
  return input.substr(0, end);
}

void CheckModeView::OnSearch() {
  auto* input = FindChildComponent<Engine::InputField>("root/input_words");
  const std::string words = input ? input->GetText() : std::string();
  if (words.empty()) {
    ToolToast::Show("搜索psdid不能为空");
    return;
  }
  // Searches the filtered list, not the catalogue, so a level hidden by the filter is not found;
  // the message below therefore names the filter.
  const int index = FindItemIdxByPSDID(words);
  if (index < 0) {
    ToolToast::Show(_fillter + "未找到指定psdid对象 " + words);
    return;
  }
  OnGOToIdx(index);
}

Loom::LoopGridList* CheckModeView::Grid() const { return FindChildComponent<Loom::LoopGridList>(GridPath); }

}  // namespace Marigold
