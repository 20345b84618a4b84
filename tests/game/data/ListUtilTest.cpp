/*
 * Runs the list helpers through a table of small rules, each a callable that boils its outcome
 * down to ints, and compares the result with the expected list. The parameterised suite turns each
 * table row into a test, so a new rule needs only a new row. Calls that throw, and random picks
 * whose exact value cannot be foretold, stand in plain tests after the table.
 */
#include "game/data/ListUtil.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace L = Marigold::ListUtil;
using Ints = std::vector<int>;

// Each rule is run and its outcome written as a list of ints (a bool as 0 or 1).
struct Rule {
  const char* name;
  std::function<Ints()> run;
  Ints expected;
};

// The repeated 8 lets the rules tell a first match from a last one. Several expected results are
// derived from these four values, such as the sum 23 and the three even numbers, so a change here
// means working them out again.
const Ints kSample{5, 8, 8, 2};

const std::vector<Rule> kRules = {
    {"CreateIntList(3, 3) is empty", [] { return L::CreateIntList(3, 3); }, {}},
    {"CreateIntList(2, 5) excludes the end", [] { return L::CreateIntList(2, 5); }, {2, 3, 4}},
    {"CreateIntList(7, 2, 5) repeats the value", [] { return L::CreateIntList(7, 2, 5); }, {7, 7, 7}},
    {"GetElement at count, at -1 and of a missing list gives the default",
     [] {
       // The typed null pointer tells the template which list type is missing; a bare nullptr
       // carries no element type from which to form the default.
       const Ints* missing = nullptr;
       return Ints{L::GetElement(&kSample, 4), L::GetElement(&kSample, -1), L::GetElement(missing, 0),
                   L::GetElement(&kSample, 3)};
     },
     {0, 0, 0, 2}},
    {"First and last of a list, default of an empty one",
     [] {
       const Ints empty;
       return Ints{L::FirstOneOrDef(&kSample), L::LastOneOrDef(&kSample), L::FirstOneOrDef(&empty),
                   L::LastOneOrDef(&empty)};
     },
     {5, 2, 0, 0}},
    {"FoldList of one element never calls the function, of none gives the default",
     [] {
       // Counts over all three folds. One element and no element add nothing, and the four sample
       // values need three calls (5+8=13, 13+8=21, 21+2=23), so the total is 3. The folds finish
       // in their own statement before the counter is read.
       int calls = 0;
       auto add = [&](int a, int b) {
         ++calls;
         return a + b;
       };
       const int one = L::FoldList(Ints{9}, add), none = L::FoldList(Ints{}, add), all = L::FoldList(kSample, add);
       return Ints{one, none, all, calls};
     },
     {9, 0, 23, 3}},
    {"FoldList with a seed folds from the left",
     [] {
       // The order shows in the digits: 100 becomes 1001, then 10012, then 100123. A fold from the
       // right would give another number.
       return Ints{L::FoldList(Ints{1, 2, 3}, 100, [](int acc, int v) { return acc * 10 + v; })};
     },
     {100123}},
    {"FindMaxItem keeps the first of equal maxima; FindMinItem the first of equal minima",
     [] {
       using Tagged = std::pair<int, int>;  // value, index
       // The second number of each pair records its position, which shows which of several equal
       // values was picked. The 7 at index 1 wins over the one at index 2, and the 1 at index 3
       // over the one at index 4. A missing list gives a default pair, whose first number is 0.
       const std::vector<Tagged> list{{3, 0}, {7, 1}, {7, 2}, {1, 3}, {1, 4}};
       auto byValue = [](const Tagged& a, const Tagged& b) { return a.first - b.first; };
       const std::vector<Tagged> same{{4, 0}, {4, 1}};
       const std::vector<Tagged>* missing = nullptr;
       return Ints{L::FindMaxItem(&list, byValue).second, L::FindMinItem(&list, byValue).second,
                   L::FindMaxItem(&same, byValue).second, L::FindMaxItem(missing, byValue).first};
     },
     {1, 3, 0, 0}},
    {"Find and FindLastOrDefault: first index, last match, -1 and default without a match",
     [] {
       auto eight = [](int v) { return v == 8; };
       auto none = [](int v) { return v > 100; };
       // Find answers with an index, the OrDefault forms with the element itself. The last value
       // above 4 is the 8 at index 2, so the result is 8 and not 2.
       return Ints{L::Find(kSample, eight), L::FindLastOrDefault(kSample, [](int v) { return v > 4; }),
                   L::Find(kSample, none), L::FindFirstOrDefault(kSample, none)};
     },
     {1, 8, -1, 0}},
    {"FindAllIndexes without a match is an empty list",
     [] { return L::FindAllIndexes(kSample, [](int v) { return v > 100; }); },
     {}},
    {"FindAllIndexes and GetElementCount by value use the ordering",
     [] {
       Ints found = L::FindAllIndexes(kSample, 8);
       // The two counts are appended to the found indexes so one list carries all three results:
       // indexes 1 and 2, then two elements equal to 8, then three even values.
       found.push_back(L::GetElementCount(kSample, 8));
       found.push_back(L::CountElements(kSample, [](int v) { return v % 2 == 0; }));
       return found;
     },
     {1, 2, 2, 3}},
    {"Shape tests of empty lists: all-same false, all-satisfied true, any false, equal true",
     [] {
       const Ints empty;
       auto positive = [](int v) { return v > 0; };
       // The two "all" tests disagree on an empty list, so one cannot stand in for the other
       // without a check for emptiness.
       return Ints{L::IsAllElementsSame(empty), L::IsAllElementsSatisfied(empty, positive),
                   L::IsAnyElementSatisfied(empty, positive), L::IsEqualLists(empty, empty)};
     },
     {0, 1, 0, 1}},
    {"IsEqualLists compares counts first, then element by element",
     [] {
       return Ints{L::IsEqualLists(Ints{1, 2}, Ints{1, 2}), L::IsEqualLists(Ints{1, 2}, Ints{1}),
                   L::IsEqualLists(Ints{1, 2}, Ints{2, 1}), L::IsAllElementsSame(Ints{4, 4, 4})};
     },
     {1, 0, 0, 1}},
    {"IntersectList keeps l1's duplicates",
     [] {
       // The left list decides order and repetition: each of its elements is kept or dropped on
       // its own, so both 1s survive although the right list holds a single 1.
       return L::IntersectList(Ints{1, 1, 2}, Ints{1});
     },
     {1, 1}},
    {"SubtractList drops every element l2 holds",
     [] {
       return L::SubtractList(Ints{1, 1, 2}, Ints{1});
     },
     {2}},
    {"IntersectList asks the other list's own membership test",
     [] {
       // The second argument need not be a vector. The result follows the order of the left list,
       // 1, 4, 1, and not the sorted order of the set.
       return L::IntersectList(Ints{3, 1, 4, 1}, std::set<int>{1, 4});
     },
     {1, 4, 1}},
    {"IsContainAllElements of an empty sub-list is true",
     [] {
       return Ints{L::IsContainAllElements(kSample, Ints{}), L::IsContainAllElements(kSample, Ints{8, 2}),
                   L::IsContainAllElements(kSample, Ints{8, 3})};
     },
     {1, 1, 0}},
    {"RemoveDifferenceSet keeps shared elements in order",
     [] {
       Ints list{1, 2, 1, 3};
       L::RemoveDifferenceSet(list, Ints{1, 3});
       return list;
     },
     {1, 1, 3}},
    {"RemoveDifferenceSet removes adjacent elements to drop",
     [] {
       // Two neighbours must both go. A walk that erases in place and then steps on would jump
       // over the second 2, which has moved into the freed position.
       Ints list{2, 2, 1};
       L::RemoveDifferenceSet(list, Ints{1});
       return list;
     },
     {1}},
    {"RemoveDifferenceSet with an empty sub-list empties the list",
     [] {
       Ints list{1, 2};
       L::RemoveDifferenceSet(list, Ints{});
       return list;
     },
     {}},
    {"RemoveAllNull removes absent pointers, keeping the order",
     [] {
       // The neighbouring nulls test the same skipping hazard. A null left behind would be
       // dereferenced by the loop that collects the values.
       std::vector<std::shared_ptr<int>> list{std::make_shared<int>(1), nullptr, nullptr, std::make_shared<int>(2)};
       L::RemoveAllNull(list);
       Ints values;
       for (const auto& p : list) values.push_back(*p);
       return values;
     },
     {1, 2}},
    {"RemoveAllNull removes empty optionals and leaves plain values",
     [] {
       std::deque<std::optional<int>> optionals{1, std::nullopt, 3};
       L::RemoveAllNull(optionals);
       // A plain int has no absent state, so zeros are ordinary values and both stay.
       Ints plain{0, 0};
       L::RemoveAllNull(plain);
       return Ints{static_cast<int>(optionals.size()), *optionals[1], static_cast<int>(plain.size())};
     },
     {2, 3, 2}},
    {"RandomOneAvoid: the only element, the fallback of an empty list, a repeated avoided value",
     [] {
       // Avoiding is a preference, not a guarantee. When the list holds nothing but the avoided
       // value, that value is returned; the fallback 9 is used only for the empty list.
       const Ints one{4}, none, twice{4, 4};
       return Ints{L::RandomOneAvoid(&one, 4, 9), L::RandomOneAvoid(&none, 1, 9), L::RandomOneAvoid(&twice, 4, 9)};
     },
     {4, 9, 4}},
    {"RandomOneAvoid steps once past the avoided value",
     [] {
       // With two elements, stepping past the 1 can only land on the 2, whichever was drawn first.
       // All twenty picks must therefore be 2, and the test does not depend on chance.
       const Ints list{1, 2};
       Ints picks;
       for (int i = 0; i < 20; ++i) picks.push_back(L::RandomOneAvoid(&list, 1, 9));
       return Ints{L::IsAllElementsSame(picks), picks[0]};
     },
     {1, 2}},
    {"RandomOne of a missing or empty list gives the default",
     [] {
       const Ints empty;
       const Ints* missing = nullptr;
       // The 3 is a seed, not a fallback: an empty list still gives 0.
       return Ints{L::RandomOne(&empty), L::RandomOne(missing), L::RandomOne(&empty, 3)};
     },
     {0, 0, 0}},
    {"RandomOne with a seed picks the same element every time",
     [] {
       // Fifty distinct values make it very unlikely that six unseeded draws would agree by
       // accident.
       const Ints list = L::CreateIntList(0, 50);
       const int first = L::RandomOne(&list, 1234);
       int same = 1;
       for (int i = 0; i < 5; ++i) same &= L::RandomOne(&list, 1234) == first;
       return Ints{same};
     },
     {1}},
    {"AddElementsToList appends; a missing or empty source leaves a missing destination alone",
     [] {
       Ints dst{1};
       const Ints src{2, 3}, empty;
       L::AddElementsToList(&dst, &src);
       // The list type is spelled out because it cannot be deduced from nullptr. With nothing to
       // append, the missing destination is never needed; a source with elements throws instead,
       // as a later test shows.
       L::AddElementsToList<Ints>(nullptr, &empty);
       L::AddElementsToList<Ints>(nullptr, nullptr);
       return dst;
     },
     {1, 2, 3}},
    {"A walk whose handler removes elements ends at the new count",
     [] {
       Ints list{1, 2, 3, 4};
       Ints seen;
       // The handler shortens the list under the walk. At 2 the 4 is popped and the count falls to
       // 3, so the walk visits 3 and ends. A count taken once at the start would read past the
       // end.
       L::ForEach(list, [&](int v) {
         seen.push_back(v);
         if (v == 2) list.pop_back();
       });
       return seen;
     },
     {1, 2, 3}},
    {"MapList builds a new list; FilterList keeps duplicates; FillElements keeps the count",
     [] {
       Ints doubled = L::MapList(kSample, [](int v) { return v * 2; });
       Ints filtered = L::FilterList(kSample, [](int v) { return v == 8; });
       // Parentheses make two elements; braces would make a single element with the value 2.
       Ints filled(2);
       L::FillElements(filled, 6);
       doubled.insert(doubled.end(), filtered.begin(), filtered.end());
       doubled.insert(doubled.end(), filled.begin(), filled.end());
       return doubled;
     },
     {10, 16, 16, 4, 8, 8, 6, 6}},
};

class ListUtilRules : public ::testing::TestWithParam<Rule> {};

TEST_P(ListUtilRules, HoldsAtTheEdges) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().name; }

INSTANTIATE_TEST_SUITE_P(Table, ListUtilRules, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<Rule>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sentence in name cannot serve and is printed on failure instead. The
                           // number is the row's position, so inserting a row renames the tests
                           // after it.
                           return "Rule" + std::to_string(info.index);
                         });

TEST(ListUtilErrors, CallerErrorsRaiseWithoutTouchingTheList) {
  EXPECT_THROW(L::CreateIntList(5, 2), std::out_of_range);
  // The value comes first here: 1 is to be repeated over the range from 5 to 2, which runs
  // backwards and is refused like the two-argument form.
  EXPECT_THROW(L::CreateIntList(1, 5, 2), std::out_of_range);
  // Random throws on an empty list, whereas RandomOne returns a default.
  EXPECT_THROW(L::Random(Ints{}), std::out_of_range);
  const Ints src{1};
  EXPECT_THROW(L::AddElementsToList<Ints>(nullptr, &src), std::invalid_argument);
  Ints list{1, 2};
  // Calling an empty std::function raises std::bad_function_call. The list has elements, so there
  // is something to call it on, and it is compared afterwards to show that it kept them.
  std::function<bool(const int&)> missing;
  EXPECT_THROW(L::FilterList(list, missing), std::bad_function_call);
  EXPECT_EQ(list, (Ints{1, 2}));
}

TEST(ListUtilErrors, RandomPicksOnlyElementsOfTheList) {
  const Ints list{3, 5, 7};
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(L::IsContainElement(list, L::Random(list)));
    EXPECT_TRUE(L::IsContainElement(list, L::RandomOne(&list)));
  }
}

}  // namespace
