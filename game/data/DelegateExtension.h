#pragma once
// Null-safe invocation, null tests and type names.
#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "framework/core/ObjectArray.h"

namespace Marigold {

namespace DelegateExtension {
// Invokes the callback when it is set. A callback without a result answers whether it was
// invoked; one with a result answers that result, or the result type's default when unset.
template <class R, class... A, class... P>
requires std::is_invocable_v < const std::function<R(A...)>
&, P... > auto InvokeGracefully(const std::function<R(A...)>& callback, P&&... args) {
  if constexpr (std::is_void_v<R>) {
    if (!callback) return false;
    callback(std::forward<P>(args)...);
    return true;
  } else {
    if (!callback) return R{};
    return callback(std::forward<P>(args)...);
  }
}

// Invokes the callback with the elements of the array as its arguments, when it is set; true when
// invoked. An array whose count or element types do not match the callback's parameters throws
// std::invalid_argument (std::bad_any_cast for a type) without invoking it.
template <class R, class... A>
requires(!std::is_invocable_v<const std::function<R(A...)>&, const Loom::ObjectArray&>) bool InvokeGracefully(
    const std::function<R(A...)>& callback, const Loom::ObjectArray& args) {
  if (!callback) return false;
  if (args.size() != sizeof...(A)) throw std::invalid_argument("InvokeGracefully: the argument count does not match");
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    std::tuple<std::decay_t<A>...> values{std::any_cast<std::decay_t<A>>(args[I])...};
    std::apply(callback, std::move(values));
  }
  (std::index_sequence_for<A...>{});
  return true;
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
