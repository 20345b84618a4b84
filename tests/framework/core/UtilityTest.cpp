#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "framework/core/Format.h"
#include "framework/core/Utility.h"
#include "framework/core/UtilityFiles.h"
#include "framework/core/UtilityJson.h"
#include "framework/core/UtilityOperation.h"
#include "framework/core/UtilityTime.h"
#include "platform/core/Paths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

namespace {

namespace Files = Loom::Utility::Files;
namespace Json = Loom::Utility::Json;

struct Record {
  std::string assetId;
  int hp = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, assetId, hp)

TEST(JsonTest, RoundTripsObjectsAsCompactText) {
  std::string text = Json::Serialize(Record{"a17", 3});
  EXPECT_EQ(text, R"({"assetId":"a17","hp":3})");
  auto back = Json::Deserialize<Record>(text);
  EXPECT_EQ(back.assetId, "a17");
  EXPECT_EQ(back.hp, 3);
}

TEST(JsonTest, FailuresLogAndGiveTheDefault) {
  TestSupport::LogCapture logs;
  EXPECT_EQ(Json::Deserialize<int>("not json"), 0);
  EXPECT_FALSE(Json::TryDeserialize<Record>(R"({"assetId": 5})").has_value());  // type mismatch
  using Map = std::map<std::string, int>;
  EXPECT_EQ(Json::Deserialize<Map>("").size(), 0u);  // no text
  EXPECT_EQ(logs.Count('E', "Json Deserialize Error : "), 3);
}

class FilesTest : public ::testing::Test {
 protected:
  TestSupport::TempDir dir;
  TestSupport::LogCapture logs;
};

TEST_F(FilesTest, WritesCreateFoldersAndReplaceTheFileWhole) {
  auto path = dir / "history/a_1.json";
  EXPECT_TRUE(Files::WriteStringByFile(path, "first, longer text"));
  EXPECT_TRUE(Files::WriteStringByFile(path, "second"));
  EXPECT_EQ(Files::ReadStringByFile(path), "second");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "history"), {}), 1);  // no temporary left
  EXPECT_EQ(*Files::ReadBytesByFile(path), (Files::Bytes{'s', 'e', 'c', 'o', 'n', 'd'}));
}

TEST_F(FilesTest, AFailedWriteSaysSo) {
  auto blocker = dir.Write("blocker", "x");  // a file where a folder is needed
  EXPECT_FALSE(Files::WriteStringByFile(blocker / "a.json", "data"));
  EXPECT_FALSE(Files::WriteBytesByFile(blocker / "a.bin", {1}));
  EXPECT_FALSE(Files::CreateFileIfNotExist(blocker / "a.txt"));
  EXPECT_EQ(TestSupport::ReadFile(blocker), "x");
}

TEST_F(FilesTest, MissingFilesAreLoggedAndAnsweredEmpty) {
  auto missing = dir / "none.txt";
  EXPECT_EQ(Files::ReadStringByFile(missing), "");
  EXPECT_FALSE(Files::ReadBytesByFile(missing).has_value());
  EXPECT_EQ(logs.Count('I', "path dont exists ! : " + missing.string()), 2);
  EXPECT_TRUE(Files::DeleteFile(missing));
  EXPECT_TRUE(Files::CreateFileIfNotExist(dir / "deep/new.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "deep/new.txt"));
  EXPECT_TRUE(Files::DeleteFile(dir / "deep/new.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "deep/new.txt"));
}

TEST_F(FilesTest, ByteOrderMarksAreHonoured) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFhi", "hi"},
      {std::string("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9"},
      {std::string("\xFE\xFF\0h\xD8\x3D\xDE\x00", 8), "h\xF0\x9F\x98\x80"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) {
    auto path = dir.Write("bom.txt", c.bytes);
    EXPECT_EQ(Files::ReadStringByFile(path), c.text);
  }
}

TEST_F(FilesTest, AsyncWriteNeedsItsFolder) {
  TestSupport::TestRuntime runtime;
  auto ok = Files::WriteBytesByFileAsync(dir / "a.bin", {1, 2, 3});
  EXPECT_TRUE(ok.IsCompleted());
  EXPECT_FALSE(ok.IsFaulted());
  auto failed = Files::WriteBytesByFileAsync(dir / "missing/a.bin", {1});
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_THROW(failed.Result(), std::runtime_error);
}

TEST_F(FilesTest, CopiesABuiltinFile) {
  TestSupport::TempDir builtin;
  builtin.Write("Config/Mainline.json", "[]");
  Engine::Paths::SetBuiltinPath(builtin.Path());
  EXPECT_TRUE(Files::CopyStreamingAssetsFile("Config/Mainline.json", dir / "out/Mainline.json"));
  EXPECT_EQ(TestSupport::ReadFile(dir / "out/Mainline.json"), "[]");
  EXPECT_FALSE(Files::CopyStreamingAssetsFile("Config/None.json", dir / "out/None.json"));
  Engine::Paths::SetBuiltinPath({});
}

// Succeeds, or fails with "broken", after a number of updates.
class CountdownOperation : public Engine::Assets::AsyncOperationBase {
 public:
  CountdownOperation(int updates, bool fails) : _left(updates), _fails(fails) {}
  int starts = 0;

 protected:
  void OnStart() override { ++starts; }
  void OnUpdate() override {
    if (--_left > 0) return;
    if (_fails)
      Fail("broken");
    else
      Succeed();
  }

 private:
  int _left;
  bool _fails;
};

TEST(OperationTest, AStartedOperationIsSteppedEveryFrameUntilItEnds) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failing" : "succeeding");
    auto operation = std::make_shared<CountdownOperation>(2, fails);
    std::vector<std::string> ends;
    operation->AddCompleted([&](Engine::Assets::AsyncOperationBase& done) { ends.push_back(done.Error()); });
    Loom::Utility::Operation::StartOperation(operation);
    Loom::Utility::Operation::StartOperation(operation);  // a second start does nothing
    EXPECT_EQ(operation->starts, 1);
    EXPECT_EQ(operation->Status(), Engine::Assets::EOperationStatus::Processing);
    Engine::Assets::UpdateOperations();
    EXPECT_FALSE(operation->IsDone());
    Engine::Assets::UpdateOperations();
    EXPECT_EQ(operation->Status(),
              fails ? Engine::Assets::EOperationStatus::Failed : Engine::Assets::EOperationStatus::Succeed);
    EXPECT_EQ(ends, std::vector<std::string>{fails ? "broken" : ""});
    EXPECT_EQ(Engine::Assets::RunningOperationCount(), 0u);
  }
}

TEST(TimeTest, DurationTextLeavesOutZeroParts) {
  struct Case {
    int seconds;
    std::string text;
  };
  const Case cases[] = {
      {86400 + 3600 + 60 + 1, "1天1小时1分钟1秒"},
      {3600, "1小时"},
      {0, ""},
      {-61, "-1分钟-1秒"},
      {2 * 86400 + 5, "2天5秒"},
  };
  for (const auto& c : cases) EXPECT_EQ(Loom::Utility::Time::ToString(c.seconds), c.text) << c.seconds;
}

TEST(TimeTest, TimestampsAndClockValues) {
  using namespace Loom::Utility::Time;
  auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  EXPECT_NEAR(GetTimestamp(), now.count(), 2);
  EXPECT_EQ(Timestamp(), static_cast<std::int64_t>(GetTimestamp()));
  EXPECT_DOUBLE_EQ(GetTimestamp(GetDateTime(1700000000)), 1700000000.0);
}

TEST(UtilityTest, SmallHelpers) {
  std::vector<std::uint8_t> data{1, 2, 250};
  auto original = data;
  Loom::Utility::Encrypt::XOR(data, 0x5A);
  EXPECT_NE(data, original);
  EXPECT_EQ(Loom::Utility::Encrypt::XOR(data, 0x5A), original);
  EXPECT_EQ(Loom::Utility::Encrypt::ConcatenateBytes({1}, {2, 3}), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_STREQ(Loom::Utility::Path::Platform(), "Android");
  EXPECT_EQ(Loom::Utility::Url::Escape("a-Z_0.~ &?=/%é"), "a-Z_0.~%20%26%3F%3D%2F%25%C3%A9");
  EXPECT_EQ(Loom::Format("sdkInt = {0}, {1}{0} {2} {x}", {"33", "b"}), "sdkInt = 33, b33 {2} {x}");
}

}  // namespace
