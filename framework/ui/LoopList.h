#pragma once
// Wraps a recycling list view: the owner's item provider is never asked for an index outside the
// item count; scroll to an index; count changes (an unchanged count does nothing at all).
#include "framework/ui/LoopListView.h"

namespace Loom {

class LoopList : public Engine::ClonableComponent<LoopList> {
 public:
  using OnGetItemByIndex = LoopListView::OnGetItemByIndex;

  std::string TypeName() const override { return "LoopList"; }
  void Load(const nlohmann::json& data, Engine::TemplateContext& context) override;
  void OnCloned(const Engine::CloneContext& ctx) override { ctx.Remap(loopListView); }

  // Taken from the object when not set.
  Engine::Ref<LoopListView> loopListView;

  void Init(int itemTotalCount, OnGetItemByIndex onGetItemByIndex);
  void AddPrefab(const ItemPrefabConfData& data);
  void GoToIndex(int index, float offset);
  void SetItemCount(int count, bool resetPos);

 private:
  LoopListView* View();
  OnGetItemByIndex _onGetItemByIndex;
};

}  // namespace Loom
