/*
 * Builds the asset paths of a level's pictures and loads them, through an installed loader if
 * there is one and otherwise from the resource kit, using the package of the level that
 * GamePlayManager holds at that moment.
 */
#include "game/play/LevelSprites.h"

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/res/ResKit.h"
#include "game/play/GamePlayManager.h"
#include "platform/render/Sprite.h"

namespace Marigold::LevelSprites {

namespace {

Loader& Custom() {
  static Loader loader;
  return loader;
}

// The pointer is borrowed from the model's level data, so it is fetched anew for each load and
// should not be stored.
const LevelConfigData* Level() {
  GamePlayModel* model = GamePlayManager::Instance().GetGamePlayModel();
  return model ? model->GetLevelData().get() : nullptr;
}

}  // namespace

std::string BasePicturePath(const std::string& assetId) {
  return "Assets/Marigold/Bundles/Art/Levels/" + assetId + "/Texture/base.png";
}

std::string PatchPicturePath(const std::string& assetId, const std::string& name) {
  return "Assets/Marigold/Bundles/Art/Levels/" + assetId + "/Atlas/" + name + ".png";
}

void SetLoader(Loader loader) { Custom() = std::move(loader); }

std::shared_ptr<Engine::Sprite> Load(const std::string& path, const std::string& tag) {
  std::shared_ptr<Engine::Sprite> sprite;
  // An installed loader receives only the path, so it also works with no level in play. Without
  // one, a missing kit or level ends in the warning below.
  if (Custom())
    sprite = Custom()(path);
  else if (Loom::ResKit* res = Loom::App::Res(); res && Level())
    sprite = res->LoadAsset<Engine::Sprite>(path, tag, Level()->GetLevelPackage());
  if (!sprite) Loom::LogKit::W("[GameView] 图片加载失败：" + path);
  return sprite;
}

std::shared_ptr<Engine::Sprite> LoadPatch(const std::string& name) {
  const LevelConfigData* level = Level();
  return level ? Load(PatchPicturePath(level->assetId, name)) : nullptr;
}

}  // namespace Marigold::LevelSprites
