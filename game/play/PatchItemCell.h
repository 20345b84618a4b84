#pragma once
// One cell of the tray: the picture of a patch still to find. A click selects or deselects its
// patch (the patch a hint looks for first); a long press shows the enlarged preview; when the found
// patch has flown in, Remove reports the find and takes the cell away with a small bump. The
// template gives "img_body" (under a parent scaled to 0.75), "img_body_select" (the selection
// frame, also the cell's visibility rectangle) and "btn_item" (a LongPressButton).
#include <functional>
#include <memory>

#include "framework/core/EventKit.h"
#include "game/play/PatchDB.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/FieldList.h"

namespace Marigold {

class GamePlayModel;
class HorizontalScrollListManager;

class PatchItemCell : public Engine::FieldComponent<PatchItemCell>, public Loom::EventOwner {
 public:
  std::string TypeName() const override { return "PatchItemCell"; }
  static auto FieldList() {
    return std::tuple{Engine::Field("img_body", &PatchItemCell::img_body),
                      Engine::Field("img_body_select", &PatchItemCell::img_body_select),
                      Engine::Field("btn_item", &PatchItemCell::btn_item)};
  }
  void OnDestroy() override;

  void SetData(PatchPtr patchData, HorizontalScrollListManager* horizontalScrollListManager);
  const PatchPtr& GetPatchData() const { return _patchData; }

  // Scrolls the tray to this cell when forced or not fully visible, then calls back (at once
  // when no scroll is needed).
  void ScrollToItem(bool isForce, std::function<void()> callback);
  bool IsCenterInScreen() const;
  void GetMinMaxPos(Engine::Vec3& minPosition, Engine::Vec3& maxPosition) const;
  Engine::Vec3 GetCenterPos() const;
  Engine::Vec3 GetCenterScale() const;
  Engine::Vec3 GetCenterLossyScale() const;
  Engine::Node* GetImgBodyEntity() const { return img_body.Get(); }
  bool IsSelected() const;

  void OnPatchSelected(const PatchPtr& patchData);
  // The patch arrived: leave the tray.
  void Remove();

  Engine::Ref<Engine::Node> img_body;
  Engine::Ref<Engine::Node> img_body_select;
  Engine::Ref<Engine::Node> btn_item;

 private:
  void OnClick();

  PatchPtr _patchData;
  Engine::Ref<HorizontalScrollListManager> _horizontalScrollListManager;
  // The level state; weak, since a cell may still hear a click after the level was left.
  std::weak_ptr<GamePlayModel> _model;
  bool _removed = false;
};

}  // namespace Marigold
