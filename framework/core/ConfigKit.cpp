/*
 * Finds tables by exact type, so one registered under a derived class is not found through its
 * base.
 */
#include "framework/core/ConfigKit.h"

#include "framework/core/LogKit.h"

namespace Loom {

std::shared_ptr<TableBase> ConfigKit::FindTable(const std::type_info& type) const {
  auto it = _tables.find(std::type_index(type));
  if (it == _tables.end()) {
    LogKit::E("不存在配置：" + TableTypeName(type));
    return nullptr;
  }
  return it->second;
}

}  // namespace Loom
