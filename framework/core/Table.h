#pragma once
// Config tables: one table object per JSON text, its rows looked up by an int id. A table class
// derives from TableBase and reads its own text; a row class derives from TableItemBase.
//
//   class ItemTable : public Loom::TableBase {
//    public:
//     void Deserialize(const std::string& jsonData) override;  // fills _dataDic
//   };
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

namespace Loom {

class TableItemBase {
 public:
  virtual ~TableItemBase() = default;
};

class TableBase {
 public:
  using DataDic = std::map<int, std::shared_ptr<TableItemBase>>;

  TableBase() = default;
  virtual ~TableBase() = default;

  // Fills the row map from the table's text; throws when the text is not a table of this kind.
  virtual void Deserialize(const std::string& jsonData) = 0;

  // The row with the id as a T; null with an error log when there is none, null without one when
  // the row is of another type.
  template <class T>
  std::shared_ptr<T> GetItem(int id) const {
    auto it = _dataDic.find(id);
    if (it == _dataDic.end()) {
      LogMissingId(id);
      return nullptr;
    }
    return std::dynamic_pointer_cast<T>(it->second);
  }

  const DataDic& GetDataDic() const { return _dataDic; }

 protected:
  DataDic _dataDic;

 private:
  void LogMissingId(int id) const;
};

// The type's name with its namespaces ("Loom::ItemTable").
std::string TableTypeName(const std::type_info& type);

}  // namespace Loom
