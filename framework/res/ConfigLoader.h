#pragma once
// Reads the config tables of App::Config from the asset package "ConfigPackage".
//
//   ConfigLoader loader(*App::Config());
//   co_await loader.LoadPackage("ConfigPackage", generation, onSuccess, onFail, onProgress);
//   co_await loader.LoadConfig<ItemTable>("Assets/Marigold/Bundles/Configs/Item.json");
//
// Main thread only; the awaitable steps resume on the frame loop.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "framework/core/ConfigKit.h"
#include "platform/core/Task.h"

namespace Loom {

class ConfigLoader {
 public:
  explicit ConfigLoader(ConfigKit& kit) : _kit(kit) {}

  // Makes the package available: editor-simulate when the settings asset marks it so (no
  // callback is called then), else a VeryHigh request of the download queue with the version last
  // recorded for the generation, or the built-in version for the built-in generation. The
  // callbacks (any may be null) run before the task ends; after a failure it ends in failure
  // ("Fail").
  Engine::Task<void> LoadPackage(std::string packageName, std::string generation, std::function<void()> successCallback,
                                 std::function<void()> failCallback, std::function<void(float)> progressCallback);

  // Loads the text at the asset path from the config package into a new T and registers it in
  // place of an earlier T; the task fails (and nothing is registered) when the text is missing or
  // T cannot read it.
  template <class T>
  requires std::is_base_of_v<TableBase, T> && std::is_default_constructible_v<T> Engine::Task<void> LoadConfig(
      std::string path) {
    return LoadTable(std::move(path), std::type_index(typeid(T)), [] { return std::make_shared<T>(); });
  }

 private:
  Engine::Task<void> LoadTable(std::string path, std::type_index key,
                               std::function<std::shared_ptr<TableBase>()> makeTable);

  ConfigKit& _kit;
};

}  // namespace Loom
