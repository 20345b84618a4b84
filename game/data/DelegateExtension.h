#pragma once
// Null-safe invocation, null tests and type names.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Marigold {

namespace DelegateExtension {
// Invokes the callback when it is set. A callback without a result answers whether it was
// invoked; one with a result answers that result, or the result type's default when unset.
template <class R, class... A, class... P>
auto InvokeGracefully(const std::function<R(A...)>& callback, P&&... args) {
  if constexpr (std::is_void_v<R>) {
    if (!callback) return false;
    callback(std::forward<P>(args)...);
    return true;
  } else {
    if (!callback) return R{};
    return callback(std::forward<P>(args)...);
  }
}
}  // namespace DelegateExtension

namespace PlainObjectExtension {
// A plain reference test.
template <class T>
bool IsNull(const T* object) {
  return object == nullptr;
}
template <class T>
bool IsNull(const std::shared_ptr<T>& object) {
  return object == nullptr;
}
}  // namespace PlainObjectExtension

namespace OOPExtension {
// Whether the object's type derives from I (false for a missing object).
template <class I, class T>
bool ImplementsInterface(const T* object) {
  return object && dynamic_cast<const I*>(object) != nullptr;
}
// Whether a concrete type T derives from I; false for an abstract T (an interface itself).
template <class I, class T>
constexpr bool ImplementsInterface() {
  return !std::is_abstract_v<T> && std::is_base_of_v<I, T>;
}
}  // namespace OOPExtension

namespace GenericUtil {
// The full, readable name of a type ("Marigold::LevelConfigData").
std::string DemangledName(const std::type_info& type);
template <class T>
std::string GetTypeName() {
  return DemangledName(typeid(T));
}
}  // namespace GenericUtil

}  // namespace Marigold
