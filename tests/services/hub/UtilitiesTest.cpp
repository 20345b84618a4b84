/*
 * Checks the small helpers that other services build on: the JSON bracket check and parse, time
 * stamps, the singleton attribute and delayed calls. Tests that need captured log lines or the
 * virtual clock use ServicesFixture; the others are plain tests without a runtime.
 */
#include <cctype>

#include "services/common/ActorSingletonAttribute.h"
#include "services/common/CoroutineUtil.h"
#include "services/common/JsonParser.h"
#include "services/common/TimeUtil.h"
#include "services/remote/GameConfigs.h"
#include "tests/services/hub/ServicesFixture.h"

using namespace Third;

namespace {

// The check compares the first and last characters that are not blank. So "{not json}" passes
// although it cannot be parsed, and a quoted text fails although it is valid JSON.
TEST(JsonParserTest, OnlyTheBracketsAreLookedAt) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"  {\"a\": 1}\n", true}, {"[1, 2]", true},     {"{\"a\": 1", false}, {"{\"a\": 1]", false}, {"", false},
      {"   ", false},           {"{not json}", true}, {"\"text\"", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(JsonParser::IsValidJson(text), valid) << text;
}

TEST_F(ServicesFixture, ToObjectReplacesDefaultListsAndLogsWhatDoesNotParse) {
  auto rating = JsonParser::ToObject<Marigold::RatingConfig>(R"({"levelDurationList": [7, 8]})");
  ASSERT_NE(rating, nullptr);
  // A list in the text takes the place of the default and is not appended to it, while the list
  // that the text leaves out keeps its default of 2, 3, 3.
  EXPECT_EQ(rating->levelDurationList, (std::vector<int>{7, 8}));
  EXPECT_EQ(rating->daysDurationList, (std::vector<int>{2, 3, 3}));

  EXPECT_EQ(JsonParser::ToObject<Marigold::RatingConfig>("{not json}"), nullptr);
  EXPECT_EQ(JsonParser::ToObject<Marigold::RatingConfig>(R"({"levelDurationList": "x"})"), nullptr);
  EXPECT_EQ(JsonParser::ToObject<Marigold::RatingConfig>("not even braces"), nullptr);
  // Three calls gave null but only two logged an exception: "{not json}" fails in the parser and
  // the text in place of a list fails in the conversion, while "not even braces" is turned away by
  // the bracket check before anything can throw.
  EXPECT_EQ(std::count_if(logger->lines.begin(), logger->lines.end(), [](const std::string& l) { return l[0] == 'X'; }),
            2);
}

TEST(TimeUtilTest, StampsCountFromTheEpochAndTheTextHasFifteenCharacters) {
  EXPECT_EQ(TimeUtil::GetTimeStamp(TimeUtil::DateTime{}), 0);
  EXPECT_EQ(TimeUtil::GetTimeStamp(TimeUtil::ConvertTimeSpanToDateTime(1234567)), 1234567);
  auto text = TimeUtil::GetFormatCurrentTime();
  ASSERT_EQ(text.size(), 15u);
  // The layout is eight digits, a 'T' at index 8, then six digits. The cast matters because
  // isdigit is undefined for negative char values.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 8)
      EXPECT_EQ(text[i], 'T');
    else
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i]))) << text;
  }
}

TEST(TimeUtilTest, TheEpochConstantsAgreeWithTheStamps) {
  EXPECT_EQ(TimeUtil::TICK_TO_MILLISECOND, 10000);
  // 719162 days lie between the start of year 1 and 1970; times 86400000 milliseconds a day that
  // gives this constant.
  EXPECT_EQ(TimeUtil::STAMP_1970_1_1, 62135596800000);
  EXPECT_EQ(TimeUtil::GetTimeStamp(TimeUtil::UTC_START_TIME), 0);
  EXPECT_EQ(TimeUtil::Ticks(TimeUtil::UTC_START_TIME), TimeUtil::STAMP_1970_1_1 * TimeUtil::TICK_TO_MILLISECOND);
  // Before 1970 the stamp counts down whole milliseconds, as ticks from year 1 divide.
  EXPECT_EQ(TimeUtil::GetTimeStamp(TimeUtil::UTC_START_TIME - std::chrono::microseconds(1500)), -2);
  // The local start is the epoch moved by the zone's offset at the epoch.
  std::time_t epoch = 0;
  std::tm local{};
  localtime_r(&epoch, &local);
  // tm_gmtoff is in seconds east of UTC, so a zone one hour east gives 3600 and a stamp of
  // 3600000.
  EXPECT_EQ(TimeUtil::GetTimeStamp(TimeUtil::START_TIME), local.tm_gmtoff * 1000);
}

TEST(ActorSingletonAttributeTest, OneTypeIsKeptAsAListOfOne) {
  ActorSingletonAttribute one(EActorSingletonType::LoadedFromResources, true, "Prefab/Util", true);
  EXPECT_EQ(one.SingletonCreateTypes, std::vector<EActorSingletonType>{EActorSingletonType::LoadedFromResources});
  EXPECT_TRUE(one.DestroyOnLoad);
  EXPECT_EQ(one.ResourcesLoadPath, "Prefab/Util");
  EXPECT_TRUE(one.AllowSetInstance);
  ActorSingletonAttribute many({EActorSingletonType::ExitsInScene, EActorSingletonType::CreateOnNewEntity}, false, "",
                               false);
  EXPECT_EQ(many.SingletonCreateTypes.size(), 2u);
  // The enumerator's number is pinned as well, so reordering the enum shows up here.
  EXPECT_EQ(static_cast<int>(many.SingletonCreateTypes[1]), 2);
  EXPECT_FALSE(many.DestroyOnLoad);
}

TEST_F(ServicesFixture, DelayedCallsWaitForAWaitObjectOrFramesAndCanBeStopped) {
  std::vector<std::string> calls;
  auto* routines = CoroutineUtil::Instance();
  routines->StartDelayed(Marigold::WaitForSeconds{0.5f}, [&] { calls.push_back("wait"); });
  routines->StartDelayed(3, [&] { calls.push_back("frames"); });
  // A delay of zero frames runs the call inside StartDelayed, which is why "at once" is in the
  // list before any frame is stepped.
  routines->StartDelayed(0, [&] { calls.push_back("at once"); });
  // Two frames is less than the three stepped below, so this call would show up in the list if
  // Stop had no effect.
  auto stopped = routines->StartDelayed(2, [&] { calls.push_back("stopped"); });
  EXPECT_EQ(calls, std::vector<std::string>{"at once"});
  EXPECT_TRUE(stopped.IsRunning());
  routines->Stop(stopped);
  EXPECT_FALSE(stopped.IsRunning());
  runtime.Step(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"at once", "frames"}));
  runtime.StepSeconds(0.6);
  EXPECT_EQ(calls, (std::vector<std::string>{"at once", "frames", "wait"}));
}

TEST_F(ServicesFixture, DelayedCallsRunOnGameTimeAndCanBeStopped) {
  int calls = 0;
  auto* routines = CoroutineUtil::Instance();
  // The argument's type chooses the clock: a double such as 2.0 is seconds of game time, whereas
  // an int such as 2 is a number of frames.
  routines->StartDelayed(2.0, [&] { ++calls; });
  // Adding 100 keeps a stopped call that runs anyway distinguishable from the single count of the
  // other one.
  auto stopped = routines->StartDelayed(1.0, [&] { calls += 100; });
  routines->Stop(stopped);
  runtime.Runtime().SetTimeScale(0);  // the game is covered: its time stands still
  runtime.StepSeconds(5);
  EXPECT_EQ(calls, 0);
  runtime.Runtime().SetTimeScale(1);
  // The five seconds at time scale 0 added nothing to the wait, so the full two seconds still have
  // to pass here.
  runtime.StepSeconds(2.1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
