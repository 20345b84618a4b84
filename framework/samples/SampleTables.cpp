#include "framework/samples/SampleTables.h"

#include <memory>
#include <stdexcept>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/Numbers.h"

namespace Marigold {
namespace {

void ReadColumns(const nlohmann::json& row, DemoRow& item) {
  item.Name = row.at(1).get<std::string>();
  item.Des = row.at(2).get<std::string>();
}

void ReadColumns(const nlohmann::json& row, SkillRow& item) {
  item.Damage = row.at(1).get<float>();
  item.Buff = row.at(2).get<std::vector<int>>();
}

}  // namespace

template <class Item>
void SampleTable<Item>::Deserialize(const std::string& jsonData) {
  const auto text = nlohmann::json::parse(jsonData);
  const auto& rows = text.at("data");
  if (!rows.is_array()) throw std::runtime_error("the table's data is not an array");
  DataDic rowsById;
  for (const auto& row : rows) {
    auto item = std::make_shared<Item>();
    item->Id = row.at(0).get<int>();
    ReadColumns(row, *item);
    if (!rowsById.emplace(item->Id, item).second)
      throw std::runtime_error("the table holds the id " + Engine::FormatInt(item->Id) + " twice");
  }
  _dataDic = std::move(rowsById);
}

template class SampleTable<Demo1TableItem>;
template class SampleTable<Demo2TableItem>;
template class SampleTable<Skill1TableItem>;
template class SampleTable<SkillTableItem>;

}  // namespace Marigold
