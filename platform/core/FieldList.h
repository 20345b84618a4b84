#pragma once
// One list of a component's template fields drives reading them from the template, copying them
// into a clone and pointing the clone's references into the clone:
//
//   class Panel : public Engine::FieldComponent<Panel> {
//    public:
//     static auto FieldList() {
//       return std::tuple{Engine::Field("btn_close", &Panel::btnClose),           // a reference, by path
//                         Engine::Field("speed", &Panel::speed),                  // a value, read by its type
//                         Engine::Field("mode", &Panel::mode, Engine::Names("A", "B")),  // an enum, by name
//                         Engine::Field("alpha", &Panel::_alpha, &Panel::SetAlpha),      // read, then set through
//                         Engine::Kept(&Panel::onClick),                          // copied only
//                         Engine::Kept(&Panel::_material, &CopyOf)};              // copied by CopyOf
//     }
//   };
//
// Plain values are read by the readers of platform/core/Fields.h (a missing key leaves the member
// alone, a value of the wrong kind is logged), other kinds by a `ReadField(data, key, out, context)`
// overload in the kind's namespace (platform/ui/Fields.h has those of sprites, fonts and paddings).
// References of the same template are bound by path, as TemplateContext does; a struct that has a
// FieldList of its own reads an object, a vector of them an array; a vector of values reads an
// array of them.
// A clone is default-constructed and given its bases' and its own listed members, so anything
// unlisted starts fresh. Listed references into the copied tree then point into the copy; a
// reference outside it stays as it is. Every class in a chain of field components declares its
// own FieldList (the base's is read by the base).
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/core/Fields.h"

namespace Engine {

template <std::size_t N>
struct EnumNames {
  std::array<std::string_view, N> names;
};
// The names of an enum's values, in value order.
template <class... S>
constexpr EnumNames<sizeof...(S)> Names(S... names) {
  return {{std::string_view(names)...}};
}

struct NoExtra {};
struct KeptOnly {};
template <class F>
struct KeptBy {
  F copy;
};

template <class C, class M, class Extra = NoExtra>
struct FieldEntry {
  const char* key;
  M C::*member;
  Extra extra;
};

template <class C, class M>
constexpr FieldEntry<C, M> Field(const char* key, M C::*member) {
  return {key, member, {}};
}
template <class C, class M, std::size_t N>
constexpr FieldEntry<C, M, EnumNames<N>> Field(const char* key, M C::*member, EnumNames<N> names) {
  return {key, member, names};
}
// Read into a copy of the member, then handed to `setter` (which may clamp or refresh).
template <class C, class M, class S>
requires std::is_member_function_pointer_v<S>
constexpr FieldEntry<C, M, S> Field(const char* key, M C::*member, S setter) { return {key, member, setter}; }
// State that a clone keeps although no template sets it.
template <class C, class M>
constexpr FieldEntry<C, M, KeptOnly> Kept(M C::*member) {
  return {nullptr, member, {}};
}
// State that a clone keeps as `copy` makes it from the original's (what each must own apart).
template <class C, class M, class F>
constexpr FieldEntry<C, M, KeptBy<F>> Kept(M C::*member, F copy) {
  return {nullptr, member, {copy}};
}

namespace FieldDetail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsKeptBy : std::false_type {};
template <class F>
struct IsKeptBy<KeptBy<F>> : std::true_type {};
template <class T>
struct IsEnumNames : std::false_type {};
template <std::size_t N>
struct IsEnumNames<EnumNames<N>> : std::true_type {};
template <class T>
concept HasFieldList = requires {
  T::FieldList();
};
template <class T>
struct IsEntryVector : std::false_type {};
template <HasFieldList T, class A>
struct IsEntryVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsValueVector : std::false_type {};
template <class T, class A>
requires(!IsRef<T>::value && !HasFieldList<T>) struct IsValueVector<std::vector<T, A>> : std::true_type {
};
template <class>
inline constexpr bool kUnsupported = false;

template <class T>
void BindRef(const nlohmann::json& value, Ref<T>& out, TemplateContext& ctx) {
  if constexpr (std::is_base_of_v<Node, T>)
    ctx.BindNode(value, out);
  else
    ctx.BindComponent(value, out);
}

// The template's entry under `key`, or null when there is none.
inline const nlohmann::json* Member(const nlohmann::json& data, const char* key) {
  if (!data.is_object()) return nullptr;
  auto it = data.find(key);
  return it == data.end() ? nullptr : &*it;
}

template <class Obj, class List>
void ReadAll(Obj& obj, const List& list, const nlohmann::json& data, TemplateContext& ctx);

template <class M>
bool ReadValue(const nlohmann::json& data, const char* key, M& out, TemplateContext& ctx) {
  if constexpr (IsRef<M>::value) {
    const nlohmann::json* value = Member(data, key);
    if (!value) return false;
    BindRef(*value, out, ctx);
    return true;
  } else if constexpr (IsEntryVector<M>::value) {
    const nlohmann::json* list = Member(data, key);
    if (!list || !list->is_array()) return false;
    out.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) ReadAll(out[i], M::value_type::FieldList(), (*list)[i], ctx);
    return true;
  } else if constexpr (IsValueVector<M>::value) {
    // Each entry is read as the field itself would be; one of the wrong kind is logged and left out.
    const nlohmann::json* list = Fields::Entry(data, key);
    if (!list) return false;
    if (!list->is_array()) return Fields::Wrong(ctx, key, "a list"), false;
    M values;
    nlohmann::json entry = nlohmann::json::object();
    for (const auto& item : *list) {
      entry[key] = item;
      typename M::value_type value{};
      if (ReadValue(entry, key, value, ctx)) values.push_back(std::move(value));
    }
    out = std::move(values);
    return true;
  } else if constexpr (HasFieldList<M>) {
    const nlohmann::json* object = Member(data, key);
    if (!object || !object->is_object()) return false;
    ReadAll(out, M::FieldList(), *object, ctx);
    return true;
  } else if constexpr (std::is_same_v<M, float>) {
    return Fields::Float(data, key, out, ctx);
  } else if constexpr (std::is_same_v<M, int>) {
    return Fields::Int(data, key, out, ctx);
  } else if constexpr (std::is_same_v<M, bool>) {
    return Fields::Bool(data, key, out, ctx);
  } else if constexpr (std::is_same_v<M, std::string>) {
    return Fields::String(data, key, out, ctx);
  } else if constexpr (std::is_same_v<M, Vec2>) {
    return Fields::Vector2(data, key, out, ctx);
  } else if constexpr (std::is_same_v<M, Vec3>) {
    return Fields::Vector3(data, key, out, ctx);
  } else if constexpr (std::is_same_v<M, Vec4>) {
    return Fields::Vector4(data, key, out, ctx);
  } else if constexpr (std::is_same_v<M, Color>) {
    return Fields::ColorField(data, key, out, ctx);
  } else if constexpr (requires { ReadField(data, key, out, ctx); }) {
    return ReadField(data, key, out, ctx);
  } else {
    static_assert(kUnsupported<M>, "no template reader for this field type");
    return false;
  }
}

template <class Obj, class C, class M, class Extra>
void Read(Obj& obj, const FieldEntry<C, M, Extra>& field, const nlohmann::json& data, TemplateContext& ctx) {
  [[maybe_unused]] M& member = obj.*field.member;
  if constexpr (std::is_same_v<Extra, KeptOnly> || IsKeptBy<Extra>::value) {
    return;
  } else if constexpr (IsEnumNames<Extra>::value) {
    int value = static_cast<int>(member);
    if (Fields::EnumIndex(data, field.key, value, field.extra.names, ctx)) member = static_cast<M>(value);
  } else if constexpr (std::is_member_function_pointer_v<Extra>) {
    M value = member;
    if (ReadValue(data, field.key, value, ctx)) std::invoke(field.extra, obj, value);
  } else {
    ReadValue(data, field.key, member, ctx);
  }
}

template <class Obj, class List>
void ReadAll(Obj& obj, const List& list, const nlohmann::json& data, TemplateContext& ctx) {
  std::apply([&](const auto&... field) { (Read(obj, field, data, ctx), ...); }, list);
}

template <class M>
void RemapValue(M& value, const CloneContext& ctx) {
  if constexpr (IsRef<M>::value) {
    ctx.Remap(value);
  } else if constexpr (IsVector<M>::value) {
    for (auto& element : value) RemapValue(element, ctx);
  } else if constexpr (HasFieldList<M>) {
    std::apply([&](const auto&... field) { (RemapValue(value.*field.member, ctx), ...); }, M::FieldList());
  }
}

template <class Obj, class List>
void RemapAll(Obj& obj, const List& list, const CloneContext& ctx) {
  std::apply([&](const auto&... field) { (RemapValue(obj.*field.member, ctx), ...); }, list);
}

template <class Obj, class C, class M, class Extra>
void Copy(Obj& to, const Obj& from, const FieldEntry<C, M, Extra>& field) {
  if constexpr (IsKeptBy<Extra>::value)
    to.*field.member = std::invoke(field.extra.copy, from.*field.member);
  else
    to.*field.member = from.*field.member;
}

template <class Obj, class List>
void CopyAll(Obj& to, const Obj& from, const List& list) {
  std::apply([&](const auto&... field) { (Copy(to, from, field), ...); }, list);
}

}  // namespace FieldDetail

// A component whose template fields are the list `Derived::FieldList()`; `Base` is Component or
// another field component.
template <class Derived, class Base = Component>
class FieldComponent : public Base {
 public:
  void Load(const nlohmann::json& data, TemplateContext& context) override {
    Base::Load(data, context);
    FieldDetail::ReadAll(Self(), Derived::FieldList(), data, context);
  }
  void OnCloned(const CloneContext& context) override {
    Base::OnCloned(context);
    FieldDetail::RemapAll(Self(), Derived::FieldList(), context);
  }
  // Null for a type that cannot be made on its own (a base with a protected constructor).
  std::shared_ptr<Component> Clone() const override {
    if constexpr (std::is_default_constructible_v<Derived>) {
      auto copy = std::make_shared<Derived>();
      copy->CopyFieldsFrom(static_cast<const Derived&>(*this));
      return copy;
    } else {
      return nullptr;
    }
  }

 protected:
  void CopyFieldsFrom(const Derived& from) {
    if constexpr (std::is_same_v<Base, Component>)
      this->SetEnabled(from.Enabled());
    else
      Base::CopyFieldsFrom(from);
    FieldDetail::CopyAll(Self(), from, Derived::FieldList());
  }

 private:
  template <class, class>
  friend class FieldComponent;
  Derived& Self() { return static_cast<Derived&>(*this); }
};

}  // namespace Engine
