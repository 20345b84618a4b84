#pragma once
// The framework's config tables (App::Config): each table object holds rows found by an int id.
// ConfigLoader (framework/res) reads them from the asset package "ConfigPackage":
//
//   ConfigLoader loader(*App::Config());
//   co_await loader.LoadPackage("ConfigPackage", generation, onSuccess, onFail, onProgress);
//   co_await loader.LoadConfig<ItemTable>("Assets/Marigold/Bundles/Configs/Item.json");
//   auto item = App::Config()->GetTableItem<ItemTable, ItemRow>(3);
//
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "framework/core/Table.h"

namespace Loom {

class ConfigKit {
 public:
  static constexpr const char* PackageName = "ConfigPackage";

  ConfigKit() = default;

  // The config package has been made available (ConfigLoader::LoadPackage succeeded).
  bool IsInitialized() const { return _initialized; }
  void MarkInitialized() { _initialized = true; }

  // Registers the table in place of an earlier one of its type.
  void SetTable(std::type_index type, std::shared_ptr<TableBase> table) {
    _tables.insert_or_assign(type, std::move(table));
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
  std::shared_ptr<TableBase> FindTable(const std::type_info& type) const;

  std::map<std::type_index, std::shared_ptr<TableBase>> _tables;
  bool _initialized = false;
};

}  // namespace Loom
