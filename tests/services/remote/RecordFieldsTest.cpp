// How remote records are read from and written to JSON through their field lists.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/ads/ADConfig.h"
#include "services/common/JsonParser.h"
#include "services/remote/ContentConfigs.h"
#include "services/remote/GameConfigs.h"

namespace {

using Third::JsonParser;

// One JSON text and the record expected from it. When maxHp is nullopt there is no record, and
// enable is not looked at.
struct HpCase {
  const char* text;
  std::optional<int> maxHp;  // nullopt: the text gives no record
  bool enable;
};

class RecordFieldsTest : public testing::TestWithParam<HpCase> {};

TEST_P(RecordFieldsTest, MissingAndNullMembersKeepTheDefaultAndAMistypedOneRefusesTheRecord) {
  const HpCase& c = GetParam();
  auto record = JsonParser::ToObject<Marigold::GameplayConfig>(c.text);
  // Compares presence first and ends the test on a mismatch, so that neither a null record nor an
  // empty maxHp is dereferenced below.
  ASSERT_EQ(record != nullptr, c.maxHp.has_value()) << c.text;
  if (!record) return;
  EXPECT_EQ(record->max_hp, *c.maxHp);
  EXPECT_EQ(record->enable, c.enable);
}

// 5 and true are the defaults, so they mark members that were absent or null. A fraction is cut,
// 2.9 to 2, and unknown members are ignored. There is no conversion between kinds: the text "3" is
// no number and the number 1 is no boolean, and either one costs the whole record.
INSTANTIATE_TEST_SUITE_P(Gameplay, RecordFieldsTest,
                         testing::Values(HpCase{"{}", 5, true}, HpCase{R"({"max_hp": 3, "enable": false})", 3, false},
                                         HpCase{R"({"max_hp": null, "enable": null})", 5, true},
                                         HpCase{R"({"max_hp": 2.9, "other": [1]})", 2, true},
                                         HpCase{R"({"max_hp": "3"})", std::nullopt, true},
                                         HpCase{R"({"enable": 1})", std::nullopt, true}));

TEST(RecordFieldsWriteTest, ARecordWrittenAndReadBackIsTheSame) {
  Marigold::RatingConfig rating;
  rating.levelDurationList = {4, 5};
  rating.enable = false;
  auto text = rating.ToJson();
  // Both sides are parsed before comparing, so member order and spacing do not count. The
  // untouched daysDurationList is written too, with its default values.
  EXPECT_EQ(nlohmann::json::parse(text),
            nlohmann::json::parse(R"({"daysDurationList":[2,3,3],"enable":false,"levelDurationList":[4,5]})"));
  auto back = JsonParser::ToObject<Marigold::RatingConfig>(text);
  ASSERT_NE(back, nullptr);
  // The default list is 2, 100, 100, so equality with 4, 5 shows that the values came out of the
  // text.
  EXPECT_EQ(back->levelDurationList, rating.levelDurationList);
  EXPECT_FALSE(back->enable);
}

TEST(RecordFieldsWriteTest, AnOptionalTextIsSetOnlyByAStringAndAbsentIsWrittenAsNull) {
  Marigold::GatewayConfig gateway;
  EXPECT_EQ(nlohmann::json::parse(gateway.ToJson())["language_db_generation"], nullptr);
  // A number in an optional text field just leaves it empty and the record survives, unlike a
  // mistyped max_hp, which refuses the record.
  for (const char* cleared : {R"({"language_db_generation": null})", R"({"language_db_generation": 5})"}) {
    auto record = JsonParser::ToObject<Marigold::GatewayConfig>(cleared);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->language_db_generation, std::nullopt) << cleared;
  }
  auto set = JsonParser::ToObject<Marigold::GatewayConfig>(R"({"language_db_generation": "12"})");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->language_db_generation, "12");
}

// Enum fields travel as bare numbers, Time as 0 and Level as 1, so renumbering the enumerators
// would change the meaning of records already written.
TEST(RecordFieldsWriteTest, AnEnumFieldIsItsNumber) {
  Bramble::AdConfigItem item;
  item.cdType = Bramble::AdCdType::Time;
  EXPECT_EQ(nlohmann::json(item)["cdType"], 0);
  auto back = nlohmann::json::parse(R"({"cdType": 1, "value": 7})").get<Bramble::AdConfigItem>();
  EXPECT_EQ(back.cdType, Bramble::AdCdType::Level);
  EXPECT_EQ(back.value, 7);
}

}  // namespace
