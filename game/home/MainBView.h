#pragma once
// Home layout B: the mainline levels as a recycling grid of level cards, scrolled to the current
// level, with two jump buttons back to it. MainBView sits on the grid's object beside its
// ScrollRect, LoopGridView and LoopGridList; the jump buttons are the siblings "btn_top" and
// "btn_down" of that object. SyncScrollWithObject moves a header (the room and daily cards) with
// the grid's vertical scroll.
#include <functional>
#include <string>
#include <vector>

#include "framework/ui/LoopGridView.h"
#include "game/data/LevelConfigData.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"
#include "platform/ui/ScrollRect.h"

namespace Loom {
class LoopGridList;
}

class MainBView : public Engine::ClonableComponent<MainBView> {
 public:
  static constexpr const char* ItemPrefab = "ThumItemPrefabNew";

  std::string TypeName() const override { return "MainBView"; }
  void Start() override;

  // First call initialises the grid, later calls refresh the shown cards.
  void UpdateLoopList();
  void OnRefreshView() { UpdateLoopList(); }
  // Scrolls so that item idx - 2 (at least 0) comes first.
  void OnGOToIdx(int idx);
  // Smallest and largest item index among the grid's items; both -1 without any.
  void GetVisibleItemIndexRange(int& minIndex, int& maxIndex) const;
  Loom::LoopGridViewItem* RefreshLoopList(Loom::LoopGridView* gridView, int index, int row, int column);
  // The jump buttons' visibility for the shown range.
  void CheckJumpButtons();

  std::function<void()> onBeginDrag;
  std::function<void(Engine::Vec2)> onDragging;
  std::function<void()> onEndDrag;

  Loom::LoopGridList* Grid() const;
  Loom::LoopGridView* GridView() const;
  const std::vector<Marigold::LevelConfigPtr>& RenderLevels() const { return _renderLevels; }

 private:
  void JumpToCurrent(Engine::Node* button);

  Engine::Ref<Engine::Node> btn_top, btn_down;
  std::vector<Marigold::LevelConfigPtr> _renderLevels;
  bool _isLoopInit = false;
};

class SyncScrollWithObject : public Engine::FieldComponent<SyncScrollWithObject> {
 public:
  static constexpr float MinY = -300, MaxY = 10;
  std::string TypeName() const override { return "SyncScrollWithObject"; }
  static auto FieldList() {
    return std::tuple{Engine::Field("A", &SyncScrollWithObject::A),
                      Engine::Field("BScrollRect", &SyncScrollWithObject::BScrollRect)};
  }
  void Start() override;
  void OnDestroy() override;
  // The content moved to that anchored position.
  void OnScroll();

  Engine::Ref<Engine::Node> A;  // the object that follows; its own object when not set
  Engine::Ref<Engine::ScrollRect> BScrollRect;

 private:
  Engine::Vec2 previousScrollPosition;
  int _listener = -1;
};
