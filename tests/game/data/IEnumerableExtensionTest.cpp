/*
 * Checks the container helpers: merging dictionaries and walking lists, sequences and maps with an
 * action. The shape of the action selects the kind of walk, and the walks checked here return the
 * container itself, not a copy, so calls can be chained.
 */
#include "game/data/IEnumerableExtension.h"

#include <functional>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace E = Marigold::IEnumerableExtension;
using Dict = std::map<std::string, std::string>;

TEST(IEnumerableExtensionTest, AddRangeAddsMissingKeysAndReplacesOnlyWhenOverriding) {
  const Dict added{{"k2", "r"}, {"k3", "s"}};
  Dict overriding{{"k1", "p"}, {"k2", "q"}};
  // "k2" is in both dictionaries, so it tells the two modes apart: overriding takes "r", keeping
  // leaves "q", and both add "k3".
  E::AddRange(overriding, added, true);
  EXPECT_EQ(overriding, (Dict{{"k1", "p"}, {"k2", "r"}, {"k3", "s"}}));

  Dict keeping{{"k1", "p"}, {"k2", "q"}};
  E::AddRange(keeping, added, false);
  EXPECT_EQ(keeping, (Dict{{"k1", "p"}, {"k2", "q"}, {"k3", "s"}}));

  E::AddRange(keeping, Dict{}, true);
  EXPECT_EQ(keeping.size(), 3u);
  EXPECT_EQ(added, (Dict{{"k2", "r"}, {"k3", "s"}})) << "the added dictionary is not changed";
}

TEST(IEnumerableExtensionTest, MergeTakesRepeatedPairsOnceAndRefusesConflictingValues) {
  const std::map<int, std::string> first{{1, "p"}};
  EXPECT_EQ(E::Merge(first), first);
  EXPECT_EQ(E::Merge(first, std::map<int, std::string>{}), first);
  // The pair 1 and "p" appears in both inputs with equal values, so it is accepted and taken once.
  EXPECT_EQ(E::Merge(first, std::map<int, std::string>{{1, "p"}, {2, "q"}}),
            (std::map<int, std::string>{{1, "p"}, {2, "q"}}));
  // The conflict lies between the first and third inputs, with a harmless one in between, so each
  // input has to be compared with everything merged so far.
  EXPECT_THROW(E::Merge(first, std::map<int, std::string>{{2, "q"}}, std::map<int, std::string>{{1, "r"}}),
               std::invalid_argument);
  EXPECT_EQ(first, (std::map<int, std::string>{{1, "p"}})) << "no input is changed";
}

TEST(IEnumerableExtensionTest, ForEachReverseWalksBackwardWithIndexesAndReturnsTheList) {
  std::vector<std::string> list{"p", "q", "r"};
  std::vector<std::string> seen;
  auto& returned = E::ForEachReverse(list, [&](const std::string& e) { seen.push_back(e); });
  EXPECT_EQ(&returned, &list);
  EXPECT_EQ(seen, (std::vector<std::string>{"r", "q", "p"}));

  std::vector<std::pair<std::string, int>> indexed;
  // The index comes second here, but first in the forward ForEach.
  E::ForEachReverse(list, [&](const std::string& e, int i) { indexed.emplace_back(e, i); });
  EXPECT_EQ(indexed, (std::vector<std::pair<std::string, int>>{{"r", 2}, {"q", 1}, {"p", 0}}));

  // The action may remove the element it is given.
  E::ForEachReverse(list, [&](const std::string& e) {
    // Going backward makes this work: removing index 1 shifts only elements already visited, and
    // index 0 is still to come. The element reference is invalid after the erase, so it must not
    // be used again.
    if (e == "q") list.erase(list.begin() + 1);
  });
  EXPECT_EQ(list, (std::vector<std::string>{"p", "r"}));
}

TEST(IEnumerableExtensionTest, MissingActionsAreRefusedBeforeTheWalkExceptForIndexedAndPairWalks) {
  std::vector<int> empty;
  std::function<void(int&)> missing;
  // The list is empty, so the action would never be called; the exception can come only from a
  // check made before the walk.
  EXPECT_THROW(E::ForEachReverse(empty, missing), std::invalid_argument);
  EXPECT_THROW(E::ForEach(empty, missing), std::invalid_argument);

  std::function<void(int, int&)> missingIndexed;
  // The indexed and pair forms make no such check up front, and with nothing to visit the absent
  // action goes unnoticed.
  EXPECT_NO_THROW(E::ForEach(empty, missingIndexed)) << "an empty list with an absent indexed action passes";
  std::map<int, int> emptyDict;
  std::function<void(const int&, int&)> missingPair;
  EXPECT_NO_THROW(E::ForEach(emptyDict, missingPair));
}

TEST(IEnumerableExtensionTest, ForEachPicksItsFormFromTheAction) {
  std::vector<std::string> list{"p", "q"};
  std::vector<std::pair<int, std::string>> indexed;
  E::ForEach(list, [&](int i, const std::string& e) { indexed.emplace_back(i, e); });
  EXPECT_EQ(indexed, (std::vector<std::pair<int, std::string>>{{0, "p"}, {1, "q"}}));

  std::list<int> sequence{1, 2, 3};
  int sum = 0;
  auto& returned = E::ForEach(sequence, [&](int v) { sum += v; });
  EXPECT_EQ(&returned, &sequence) << "the sequence itself comes back, for chaining";
  EXPECT_EQ(sum, 6);

  std::map<std::string, int> dict{{"a", 1}, {"b", 2}};
  std::string keys;
  // The value arrives by reference, so the change reaches the map itself and 2 becomes 20. A
  // std::map is walked in key order, which makes "ab" certain.
  E::ForEach(dict, [&](const std::string& k, int& v) {
    keys += k;
    v *= 10;
  });
  EXPECT_EQ(keys, "ab");
  EXPECT_EQ(dict["b"], 20);
}

}  // namespace
