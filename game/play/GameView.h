#pragma once
// The play screen: the level picture on a zoomable, draggable board with one board item per layer,
// the tray of patches still to find, the hearts and the found counter. The level controller opens
// it once the level's package is ready:
//
//   hooks.openGameView = [] { return Loom::App::UI()->OpenSync<Marigold::GameView>(); };
//
// It reads the level from the controller's level state, or from a GamePlayModel given as the
// first open argument (std::shared_ptr<GamePlayModel>).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/ui/UIView.h"
#include "game/play/GamePlayModel.h"
#include "platform/core/Ref.h"

namespace Engine {
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Marigold {

class HorizontalScrollListManager;
class PatchItem;
class PatchItemCell;

class GameView : public Loom::UIView, public IGameScreen {
 public:
  static inline const Loom::UIViewAttribute ViewAttribute{Loom::UILayer::SceneLayer,
                                                          "Assets/Marigold/Bundles/Prefab/UI/Game/GameView.prefab"};
  // Where the level's pictures come from; by default the resource kit: the level's package, tag "GamePlay".
  using SpriteLoader = std::function<std::shared_ptr<Engine::Sprite>(const std::string& path)>;
  static void SetSpriteLoader(SpriteLoader loader);

  std::unique_ptr<Loom::BaseLogic> CreateLogic(const Loom::ObjectArray& args) override;
  void ScriptGenerator() override;
  void Start() override;
  void AddEvent() override;

  // ---- IGameScreen
  IPatchItem* GetPatchItem(std::string_view name) override;
  IPatchItem* GetCurTutorialItem() override { return nullptr; }
  void ClickPatch(IPatchItem& patchItem, const PatchList* hide2Display, const PatchList* display2Hide) override;
  void OnPatchRemoved(const PatchPtr& patchData) override;

  // ---- displays
  void UpdateHp(int change);
  void UpdatePatchNumber();

  PatchItem* FindPatchItem(std::string_view name) const;
  PatchItemCell* FindCell(std::string_view name) const;
  Engine::Node* GetTop() const { return _transTop.Get(); }
  Engine::Node* GetBase() const { return _imgBase.Get(); }
  HorizontalScrollListManager* GetTray() const { return _tray; }
  GamePlayModel* Model() const;

  // Asset paths of a level's pictures.
  static std::string BasePicturePath(const std::string& assetId);
  static std::string PatchPicturePath(const std::string& assetId, const std::string& name);

 private:
  std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path) const;
  void LoadBackground();
  void LoadPatch();
  void AddBoardItem(const PatchPtr& patch);
  void AddCell(const PatchPtr& patch);
  void ReplayFoundLinks();
  void OnPatchTapped(PatchItem& item);
  void ApplyLinks(const PatchList* list);

  std::shared_ptr<GamePlayModel> _ownModel;
  Engine::Ref<Engine::Node> _viewport;
  Engine::Ref<Engine::Node> _frame;
  Engine::Ref<Engine::Node> _imgBase;
  Engine::Ref<Engine::Node> _transTop;
  Engine::Ref<Engine::Node> _transContent;
  Engine::Ref<Engine::Node> _cellTemplate;
  Engine::Ref<Engine::Node> _scoreComplete;
  Engine::Ref<Engine::Text> _txtLife;
  Engine::Ref<Engine::Text> _txtScore;
  HorizontalScrollListManager* _tray = nullptr;
  std::map<std::string, Engine::Ref<PatchItem>, std::less<>> _allPatchItems;
  std::map<std::string, Engine::Ref<PatchItemCell>, std::less<>> _cells;
};

}  // namespace Marigold
