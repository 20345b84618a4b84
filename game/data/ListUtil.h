#pragma once
// Small stateless functions over lists: safe access answering the element type's default, searches,
// counts and tests, new lists from filters, maps and set operations, in-place edits, folds,
// extremes, integer ranges and random picks.
//
// A list is any container with size(), operator[], push_back and erase (std::vector, std::deque).
// Members that accept a missing list take a pointer (null = missing); the others take a reference.
// An absent element is a null pointer (raw or smart) or an empty std::optional; plain values are
// never absent. Forward walks read the count again before every step, so a callback that removes
// elements ends the walk at the new count; a callback must not add to the list it walks.
// Caller errors raise: std::out_of_range for CreateIntList with end < start and for Random on an
// empty list, std::invalid_argument for AddElementsToList into a missing list, std::bad_function_call
// for an empty std::function.
#include <compare>
#include <concepts>
#include <cstddef>
#include <optional>
#include <random>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace Marigold::ListUtil {

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
bool IsAbsent(const T& value) {
  if constexpr (IsOptional<T>::value)
    return !value.has_value();
  else if constexpr (std::is_pointer_v<T> || requires {
                       value.get();
                       value == nullptr;
                     })
    return value == nullptr;  // raw and smart pointers
  else
    return false;
}

// The element type's own three-way comparison: a CompareTo member (on the value or, for pointers,
// on what it points to), else operator<=>. Negative, zero or positive.
template <class T>
int CompareOwn(const T& left, const T& right) {
  if constexpr (requires { left.CompareTo(right); }) {
    return left.CompareTo(right);
  } else if constexpr (requires { left->CompareTo(right.get()); }) {
    return left->CompareTo(right.get());
  } else if constexpr (requires { left->CompareTo(right); }) {
    return left->CompareTo(right);
  } else {
    const auto order = left <=> right;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  }
}

// The membership test of a container: its own contains() when it has one, else ==.
template <class List, class T>
bool Contains(const List& list, const T& value) {
  if constexpr (requires { list.contains(value); }) {
    return list.contains(value);
  } else {
    for (const auto& element : list)
      if (element == value) return true;
    return false;
  }
}

template <class List>
int Count(const List& list) {
  return static_cast<int>(list.size());
}

template <class List>
void RemoveAt(List& list, int index) {
  list.erase(list.begin() + index);
}

// The game's shared generator behind Random().
inline std::mt19937& GlobalRandom() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

inline int UniformIndex(std::mt19937& generator, int count) {
  return std::uniform_int_distribution<int>(0, count - 1)(generator);
}

}  // namespace detail

template <class List>
using ElementOf = typename List::value_type;

template <class F, class T>
concept PredicateOn = std::predicate<F&, const T&>;

// ---- safe access and tests of shape ----------------------------------------------------------

template <class List>
bool IsNullOrEmpty(const List* list) {
  return !list || list->size() == 0;
}

template <class List>
ElementOf<List> GetElement(const List* list, int index) {
  if (!list || index < 0 || index >= detail::Count(*list)) return {};
  return (*list)[index];
}

template <class List>
ElementOf<List> FirstOneOrDef(const List* list) {
  return GetElement(list, 0);
}

template <class List>
ElementOf<List> LastOneOrDef(const List* list) {
  return list ? GetElement(list, detail::Count(*list) - 1) : ElementOf<List>{};
}

// ---- integer ranges --------------------------------------------------------------------------

// start, start + 1, ..., end - 1.
inline std::vector<int> CreateIntList(int start, int end) {
  if (end < start) throw std::out_of_range("CreateIntList: end is before start");
  std::vector<int> list;
  list.reserve(static_cast<std::size_t>(end - start));
  for (int value = start; value < end; ++value) list.push_back(value);
  return list;
}

// end - start copies of value.
inline std::vector<int> CreateIntList(int value, int start, int end) {
  if (end < start) throw std::out_of_range("CreateIntList: end is before start");
  return std::vector<int>(static_cast<std::size_t>(end - start), value);
}

// ---- walks, transforms and in-place edits ----------------------------------------------------

template <class List, class F>
void ForEach(List& list, F&& handler) {
  for (int i = 0; i < detail::Count(list); ++i) handler(list[i]);
}

// With a handler that returns nothing, the same as ForEach; with one that returns a value U, a new
// list of handler(element) in order.
template <class List, class F>
auto MapList(List& list, F&& handler) {
  using Result = std::invoke_result_t<F&, ElementOf<List>&>;
  if constexpr (std::is_void_v<Result>) {
    ForEach(list, handler);
  } else {
    std::vector<std::decay_t<Result>> mapped;
    mapped.reserve(list.size());
    for (int i = 0; i < detail::Count(list); ++i) mapped.push_back(handler(list[i]));
    return mapped;
  }
}

template <class List, PredicateOn<ElementOf<List>> Pred>
std::vector<ElementOf<List>> FilterList(const List& list, Pred&& pred) {
  std::vector<ElementOf<List>> kept;
  for (int i = 0; i < detail::Count(list); ++i)
    if (pred(list[i])) kept.push_back(list[i]);
  return kept;
}

// func(acc, element) from the first element; a one-element list gives that element, an empty
// list the default, without calling func.
template <class List, class F>
ElementOf<List> FoldList(const List& list, F&& func) {
  if (list.size() == 0) return {};
  ElementOf<List> acc = list[0];
  for (int i = 1; i < detail::Count(list); ++i) acc = func(acc, list[i]);
  return acc;
}

template <class List, class S, class F>
S FoldList(const List& list, S acc, F&& func) {
  for (int i = 0; i < detail::Count(list); ++i) acc = func(acc, list[i]);
  return acc;
}

template <class List>
void FillElements(List& list, const ElementOf<List>& element) {
  for (int i = 0; i < detail::Count(list); ++i) list[i] = element;
}

// Appends src to dst; a missing or empty src leaves dst alone (which may then be missing).
// dst and src must be different lists.
template <class List>
void AddElementsToList(List* dst, const List* src) {
  if (IsNullOrEmpty(src)) return;
  if (!dst) throw std::invalid_argument("AddElementsToList: missing destination list");
  for (int i = 0; i < detail::Count(*src); ++i) dst->push_back((*src)[i]);
}

// Removes every absent element in place, keeping the order of the rest.
template <class List>
void RemoveAllNull(List& list) {
  for (int i = detail::Count(list) - 1; i >= 0; --i)
    if (detail::IsAbsent(list[i])) detail::RemoveAt(list, i);
}

// ---- search and count by predicate -----------------------------------------------------------

template <class List, PredicateOn<ElementOf<List>> Pred>
int Find(const List& list, Pred&& pred) {
  for (int i = 0; i < detail::Count(list); ++i)
    if (pred(list[i])) return i;
  return -1;
}

template <class List, PredicateOn<ElementOf<List>> Pred>
std::vector<int> FindAllIndexes(const List& list, Pred&& pred) {
  std::vector<int> indexes;
  for (int i = 0; i < detail::Count(list); ++i)
    if (pred(list[i])) indexes.push_back(i);
  return indexes;
}

template <class List, PredicateOn<ElementOf<List>> Pred>
ElementOf<List> FindFirstOrDefault(const List& list, Pred&& pred) {
  for (int i = 0; i < detail::Count(list); ++i)
    if (pred(list[i])) return list[i];
  return {};
}

template <class List, PredicateOn<ElementOf<List>> Pred>
ElementOf<List> FindLastOrDefault(const List& list, Pred&& pred) {
  for (int i = detail::Count(list) - 1; i >= 0; --i)
    if (pred(list[i])) return list[i];
  return {};
}

template <class List, PredicateOn<ElementOf<List>> Pred>
int CountElements(const List& list, Pred&& pred) {
  int count = 0;
  for (int i = 0; i < detail::Count(list); ++i)
    if (pred(list[i])) ++count;
  return count;
}

template <class List, PredicateOn<ElementOf<List>> Pred>
int GetElementCount(const List& list, Pred&& pred) {
  return CountElements(list, pred);
}

template <class List, PredicateOn<ElementOf<List>> Pred>
bool IsAllElementsSatisfied(const List& list, Pred&& pred) {
  for (int i = 0; i < detail::Count(list); ++i)
    if (!pred(list[i])) return false;
  return true;
}

template <class List, PredicateOn<ElementOf<List>> Pred>
bool IsAnyElementSatisfied(const List& list, Pred&& pred) {
  for (int i = 0; i < detail::Count(list); ++i)
    if (pred(list[i])) return true;
  return false;
}

// ---- by value, with the element type's own ordering ------------------------------------------

// Indexes i where element compared with list[i] is zero (element on the left).
template <class List>
std::vector<int> FindAllIndexes(const List& list, const ElementOf<List>& element) {
  std::vector<int> indexes;
  for (int i = 0; i < detail::Count(list); ++i)
    if (detail::CompareOwn(element, list[i]) == 0) indexes.push_back(i);
  return indexes;
}

template <class List>
int GetElementCount(const List& list, const ElementOf<List>& element) {
  return static_cast<int>(FindAllIndexes(list, element).size());
}

// Every element compares equal to the first; false for an empty list.
template <class List>
bool IsAllElementsSame(const List& list) {
  if (list.size() == 0) return false;
  for (int i = 0; i < detail::Count(list); ++i)
    if (detail::CompareOwn(list[i], list[0]) != 0) return false;
  return true;
}

template <class List>
bool IsEqualLists(const List& l1, const List& l2) {
  if (l1.size() != l2.size()) return false;
  for (int i = 0; i < detail::Count(l1); ++i)
    if (detail::CompareOwn(l1[i], l2[i]) != 0) return false;
  return true;
}

// ---- by equality and membership --------------------------------------------------------------

template <class List>
bool IsContainElement(const List& list, const ElementOf<List>& element) {
  for (int i = 0; i < detail::Count(list); ++i)
    if (list[i] == element) return true;
  return false;
}

template <class SuperList, class SubList>
bool IsContainAllElements(const SuperList& superList, const SubList& subList) {
  for (const auto& element : subList)
    if (!detail::Contains(superList, element)) return false;
  return true;
}

// The elements of l1 that l2 holds, in l1's order, duplicates kept.
template <class List, class Other>
std::vector<ElementOf<List>> IntersectList(const List& l1, const Other& l2) {
  std::vector<ElementOf<List>> kept;
  for (int i = 0; i < detail::Count(l1); ++i)
    if (detail::Contains(l2, l1[i])) kept.push_back(l1[i]);
  return kept;
}

// The elements of l1 that l2 does not hold, in l1's order.
template <class List, class Other>
std::vector<ElementOf<List>> SubtractList(const List& l1, const Other& l2) {
  std::vector<ElementOf<List>> kept;
  for (int i = 0; i < detail::Count(l1); ++i)
    if (!detail::Contains(l2, l1[i])) kept.push_back(l1[i]);
  return kept;
}

// Keeps in superList only the elements that subList holds, in place and in order.
template <class List>
void RemoveDifferenceSet(List& superList, const List& subList) {
  int index = 0;
  while (index < detail::Count(superList)) {
    if (!IsContainElement(subList, superList[index]))
      detail::RemoveAt(superList, index);
    else
      ++index;
  }
}

// ---- extremes under a comparison -------------------------------------------------------------

// The first maximal element: later ones replace it only when strictly greater.
template <class List, class Compare>
ElementOf<List> FindMaxItem(const List* list, Compare&& comparison) {
  if (IsNullOrEmpty(list)) return {};
  ElementOf<List> best = (*list)[0];
  for (int i = 1; i < detail::Count(*list); ++i)
    if (comparison(best, (*list)[i]) < 0) best = (*list)[i];
  return best;
}

template <class List, class Compare>
ElementOf<List> FindMinItem(const List* list, Compare&& comparison) {
  if (IsNullOrEmpty(list)) return {};
  ElementOf<List> best = (*list)[0];
  for (int i = 1; i < detail::Count(*list); ++i)
    if (comparison(best, (*list)[i]) > 0) best = (*list)[i];
  return best;
}

// ---- random picks ----------------------------------------------------------------------------

// From the game's shared generator; an empty list is a caller error.
template <class List>
ElementOf<List> Random(const List& list) {
  if (list.size() == 0) throw std::out_of_range("Random: empty list");
  return list[detail::UniformIndex(detail::GlobalRandom(), detail::Count(list))];
}

template <class List>
ElementOf<List> RandomOne(const List* list) {
  if (IsNullOrEmpty(list)) {
    Engine::LogError("list is null or empty");
    return {};
  }
  std::mt19937 generator{std::random_device{}()};
  return (*list)[detail::UniformIndex(generator, detail::Count(*list))];
}

// The same seed and count always pick the same index.
template <class List>
ElementOf<List> RandomOne(const List* list, int seed) {
  if (IsNullOrEmpty(list)) {
    Engine::LogError("list is null or empty");
    return {};
  }
  std::mt19937 generator{static_cast<std::mt19937::result_type>(seed)};
  return (*list)[detail::UniformIndex(generator, detail::Count(*list))];
}

// A random element; when it equals avoid, the next one (cyclically) instead, without testing
// that one again. A missing or empty list gives fallback.
template <class List>
ElementOf<List> RandomOneAvoid(const List* list, const ElementOf<List>& avoid, const ElementOf<List>& fallback) {
  if (IsNullOrEmpty(list)) return fallback;
  std::mt19937 generator{std::random_device{}()};
  const int count = detail::Count(*list);
  int index = detail::UniformIndex(generator, count);
  if ((*list)[index] == avoid) index = (index + 1) % count;
  return (*list)[index];
}

}  // namespace Marigold::ListUtil
