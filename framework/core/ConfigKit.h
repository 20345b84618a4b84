#pragma once
// The framework's config tables (App::Config): JSON texts shipped in the asset package
// "ConfigPackage", each read into one table object whose rows are found by an int id.
//
//   co_await App::Config()->LoadPackage("ConfigPackage", generation, onSuccess, onFail, onProgress);
//   co_await App::Config()->LoadConfig<ItemTable>("Assets/Marigold/Bundles/Configs/Item.json");
//   auto item = App::Config()->GetTableItem<ItemTable, ItemRow>(3);
//
// Main thread only; the awaitable steps resume on the frame loop.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "framework/core/Table.h"
#include "platform/core/Task.h"

namespace Loom {

class ConfigKit {
 public:
  static constexpr const char* PackageName = "ConfigPackage";

  ConfigKit() = default;

  // Makes the package available: editor-simulate when the settings asset marks it so (no
  // callback is called then), else a VeryHigh request of the download queue with the version last
  // recorded for the generation, or the built-in version for the built-in generation. The
  // callbacks (any may be null) run before the task ends; after a failure it ends in failure
  // ("Fail").
  Engine::Task<void> LoadPackage(std::string packageName, std::string generation, std::function<void()> successCallback,
                                 std::function<void()> failCallback, std::function<void(float)> progressCallback);
  // A download through LoadPackage has succeeded.
  bool IsInitialized() const { return _initialized; }

  // Loads the text at the asset path from the config package into a new T and registers it in
  // place of an earlier T; the task fails (and nothing is registered) when the text is missing or
  // T cannot read it.
  template <class T>
    requires std::is_base_of_v<TableBase, T> && std::is_default_constructible_v<T>
  Engine::Task<void> LoadConfig(std::string path) {
    return LoadTable(std::move(path), std::type_index(typeid(T)), [] { return std::make_shared<T>(); });
  }

  // The table of type T; null with the error log "不存在配置：" + its type name when none is loaded.
  template <class T>
  std::shared_ptr<T> GetTable() const {
    return std::dynamic_pointer_cast<T>(FindTable(typeid(T)));
  }
  // Row id of table T as a T2; null when the table or the row is missing.
  template <class T, class T2>
  std::shared_ptr<T2> GetTableItem(int id) const {
    auto table = GetTable<T>();
    return table ? table->template GetItem<T2>(id) : nullptr;
  }

  // Forgets every table; the kit is not used afterwards.
  void Destroy() { _tables.clear(); }

 private:
  Engine::Task<void> LoadTable(std::string path, std::type_index key,
                               std::function<std::shared_ptr<TableBase>()> makeTable);
  std::shared_ptr<TableBase> FindTable(const std::type_info& type) const;

  std::map<std::type_index, std::shared_ptr<TableBase>> _tables;
  bool _initialized = false;
};

}  // namespace Loom
