/*
 * Turns a table's runtime type into a readable name for the log line about a missing row.
 */
#include "framework/core/Table.h"

#include <cxxabi.h>

#include <cstdlib>

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"

namespace Loom {

std::string TableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the mangled name is returned.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

void TableBase::LogMissingId(int id) const {
  LogKit::E(Format("不存在该id：id = {0},table = {1}", {LogKit::ToText(id), TableTypeName(typeid(*this))}));
}

}  // namespace Loom
