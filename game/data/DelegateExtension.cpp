/*
 * Turns a type's mangled name into readable text, falling back to the raw name when demangling
 * fails.
 */
#include "game/data/DelegateExtension.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Marigold {

std::string GenericUtil::DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace Marigold
