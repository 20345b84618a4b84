#pragma once
// The pictures of the level in play: its base picture and one picture per patch-table entry, read
// from the level's package under the resource tag "GamePlay". Tests may read them elsewhere.
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Sprite;
}

namespace Marigold::LevelSprites {

std::string BasePicturePath(const std::string& assetId);
std::string PatchPicturePath(const std::string& assetId, const std::string& name);

// Null, with a warning, when the picture cannot be had.
std::shared_ptr<Engine::Sprite> Load(const std::string& path, const std::string& tag = "GamePlay");
// The picture of one entry of the level in play.
std::shared_ptr<Engine::Sprite> LoadPatch(const std::string& name);

using Loader = std::function<std::shared_ptr<Engine::Sprite>(const std::string& path)>;
// Replaces the resource kit (null puts it back).
void SetLoader(Loader loader);

}  // namespace Marigold::LevelSprites
