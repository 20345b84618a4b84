#pragma once
// The check-mode level list: every level of the catalogue as a cell in a recycling grid, filtered
// all / checked (net pass count above 0) / unchecked, with a search by psd id and jumps to the top
// and the bottom. Nothing closes it: it stays under the check-mode levels and is refreshed, keeping
// its filter and scroll position, when check mode is entered again from a level.
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/UIView.h"
#include "game/data/LevelConfigData.h"

namespace Loom {
class LoopGridList;
class LoopViewItem;
class LoopGridView;
}  // namespace Loom

namespace Marigold {

class CheckModeView : public Loom::UIView {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{
      Loom::UILayer::BaseLayer, "Assets/Marigold/Bundles/Prefab/UI/CheckMode/CheckModeView.prefab"};
  static constexpr const char* ItemPrefab = "ThumItemPrefab";
  static constexpr const char* GridPath = "root/scroll_levels";

  void Start() override;
  void AddEvent() override;
  void OnRefresh() override;

  // The catalogue rows of the filter ("checked", "unchecked", anything else: all); stores it.
  std::vector<LevelConfigPtr> FillterLevels(const std::string& fillter);
  void UpdateLoopList();
  void InitLoopList();
  Loom::LoopViewItem* RefreshLoopList(Loom::LoopGridView* grid, int index, int row, int column);
  // The dropdown's entry: 0 all, 1 checked, 2 unchecked, else an empty list.
  void RefreshLoopList(int index);
  void OnGOToIdx(int idx);
  // The last shown position whose psd id equals the text; -1 when none.
  int FindItemIdxByPSDID(const std::string& psdId) const;
  // The leading digits of the text ("" when it starts with none).
  static std::string GetFirstNumberFromPrefix(const std::string& input);

  const std::vector<LevelConfigPtr>& RenderLevels() const { return _renderLevels; }
  const std::string& Fillter() const { return _fillter; }

 private:
  Loom::LoopGridList* Grid() const;
  void ShowList(std::vector<LevelConfigPtr> levels, bool resetPos);
  void OnSearch();

  std::vector<LevelConfigPtr> _renderLevels;
  std::string _fillter = "all";
  bool _isLoopInit = false;
};

}  // namespace Marigold
