#pragma once
// The sample config tables. A table text is {"data": [row, ...]}, each row an array of its columns
// by position: Id, then Name and Des (the demo tables) or Damage and Buff (the skill tables, Buff
// an array of ints). A second row with an Id already read, or "data" that is not an array, fails
// the load.
//
//   co_await ConfigLoader(*App::Config()).LoadConfig<SkillTable>("Assets/Marigold/Bundles/Configs/Skill.json");
#include <string>
#include <vector>

#include "framework/core/Table.h"

namespace Marigold {

struct DemoRow : Loom::TableItemBase {
  int Id = 0;
  std::string Name;
  std::string Des;
};
struct SkillRow : Loom::TableItemBase {
  int Id = 0;
  float Damage = 0;
  std::vector<int> Buff;
};

class Demo1TableItem : public DemoRow {};
class Demo2TableItem : public DemoRow {};
class Skill1TableItem : public SkillRow {};
class SkillTableItem : public SkillRow {};

// A table whose rows are of class Item.
template <class Item>
class SampleTable : public Loom::TableBase {
 public:
  void Deserialize(const std::string& jsonData) override;
};

class Demo1Table : public SampleTable<Demo1TableItem> {};
class Demo2Table : public SampleTable<Demo2TableItem> {};
class Skill1Table : public SampleTable<Skill1TableItem> {};
class SkillTable : public SampleTable<SkillTableItem> {};

}  // namespace Marigold
