#pragma once
// Walks and merges over sequences, lists and dictionaries, called with the collection first.
//
// ForEach picks its form from the action it is given:
// - a dictionary with an action on (key, value): every pair in the dictionary's order;
// - an indexable list with an action on (int index, element): index 0 upward, the count read
//   again before every step (the action is not tested first);
// - any sequence with an action on one element: every element in order; an empty std::function
//   is refused with std::invalid_argument before the walk. Returns the sequence itself.
// Actions must not add to or remove from the collection they walk (ForEachReverse excepted, whose
// action may remove the element it is given or later ones).
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Marigold::IEnumerableExtension {

namespace detail {

template <class F>
void RequireAction(const F& action) {
  if constexpr (std::is_constructible_v<bool, const F&>) {
    if (!static_cast<bool>(action)) throw std::invalid_argument("action");
  }
}

template <class C>
concept Dictionary = requires {
  typename C::key_type;
  typename C::mapped_type;
};

template <class C>
concept Indexable = requires(C& c, int i) {
  c[i];
  c.size();
};

template <class C, class F>
concept PairAction = Dictionary<C> && std::is_invocable_v<F&, const typename C::key_type&, typename C::mapped_type&>;

template <class C, class F>
concept IndexedAction = Indexable<C> && std::is_invocable_v<F&, int, decltype(std::declval<C&>()[0])>;

}  // namespace detail

template <class Collection, class F>
decltype(auto) ForEach(Collection& collection, F&& action) {
  if constexpr (detail::PairAction<Collection, F>) {
    for (auto& [key, value] : collection) action(key, value);
  } else if constexpr (detail::IndexedAction<Collection, F>) {
    for (int index = 0; index < static_cast<int>(collection.size()); ++index) action(index, collection[index]);
  } else {
    detail::RequireAction(action);
    for (auto& element : collection) action(element);
    return (collection);
  }
}

// Elements from the last to the first (the count read once). The action takes the element, or
// the element and its index. Returns the list itself.
template <class List, class F>
List& ForEachReverse(List& list, F&& action) {
  detail::RequireAction(action);
  for (int index = static_cast<int>(list.size()) - 1; index >= 0; --index) {
    if constexpr (std::is_invocable_v<F&, decltype(list[index]), int>)
      action(list[index], index);
    else
      action(list[index]);
  }
  return list;
}

// Adds the pairs of addInDict that dict lacks; with isOverride, a key dict has takes the added
// value too. addInDict is not changed; the two must be different dictionaries.
template <class Dict>
void AddRange(Dict& dict, const Dict& addInDict, bool isOverride) {
  for (const auto& [key, value] : addInDict) {
    auto found = dict.find(key);
    if (found == dict.end())
      dict.emplace(key, value);
    else if (isOverride)
      found->second = value;
  }
}

// A new dictionary with the pairs of every argument, in argument order. A pair repeated with the
// same value is taken once; a key repeated with another value raises std::invalid_argument and
// no result is made. With no further dictionaries, a copy of the first.
template <class Dict, class... More>
requires(std::is_same_v<Dict, More>&&...) Dict Merge(const Dict& dictionary, const More&... dictionaries) {
  Dict merged = dictionary;
  auto fold = [&merged](const Dict& next) {
    for (const auto& [key, value] : next) {
      auto found = merged.find(key);
      if (found == merged.end())
        merged.emplace(key, value);
      else if (!(found->second == value))
        throw std::invalid_argument("Merge: duplicate key with another value");
    }
  };
  (fold(dictionaries), ...);
  (void)fold;  // unused when there are no further dictionaries
  return merged;
}

}  // namespace Marigold::IEnumerableExtension
