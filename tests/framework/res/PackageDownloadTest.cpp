// The package download manager under the download queue, end to end against content hosts on
// 127.0.0.1 that serve packages built by the packing tool.
#include "framework/res/PackageDownloadMgr.h"

#include "framework/res/DownLoadTaskQueueMgr.h"
#include "platform/assets/Package.h"
#include "tests/framework/res/ContentHost.h"
#include "tests/framework/res/FakeDownloader.h"

namespace DownloadsTest {
namespace {

using Engine::Assets::EOperationStatus;
using Loom::EDownloadTaskPriority;

const std::string kLevel = "ArtPackage_7";
const std::string kLevelPath = "/Bundles/Android/ArtPackage_7/";

class PackageDownloadTest : public ContentHostTest {
 protected:
  void Request(Caller& caller, const std::string& package, const std::string& generation,
               std::optional<std::string> version, EDownloadTaskPriority priority = EDownloadTaskPriority::VeryHigh) {
    queue.StartDownload(package, generation, std::move(version), priority, caller.OnSuccess(), caller.OnFail(),
                        caller.OnProgress(), /*immediately=*/true);
  }
  bool Wait(const Caller& caller) {
    return runtime.StepUntil([&] { return caller.Heard(); });
  }

  std::string Recorded(const std::string& generation) {
    return Loom::App::LocalStorage()->GetData("GenToVantry" + generation, "");
  }
  std::string LevelText() {
    auto package = Engine::Assets::TryGetPackage(kLevel);
    if (!package) return "<no package>";
    auto asset = package->LoadAssetSync<Engine::Assets::TextAsset>("Assets/Test/Levels/7/Texture/base.txt")
                     ->GetAsset<Engine::Assets::TextAsset>();
    return asset ? asset->Text() : "<no asset>";
  }
  std::vector<std::string> Targets(const TestSupport::LoopbackServer& server) const {
    std::vector<std::string> targets;
    for (const auto& request : server.Requests()) targets.push_back(request.target);
    return targets;
  }

  std::shared_ptr<Loom::PackageDownloadMgr> manager = std::make_shared<Loom::PackageDownloadMgr>();
  Loom::DownLoadTaskQueueMgr queue{manager};
};

TEST_F(PackageDownloadTest, AFirstRequestUpdatesVersionManifestAndFilesAndLaterOnesAreServedFromTheCache) {
  Caller first;
  Request(first, kLevel, "2", "");
  ASSERT_TRUE(Wait(first));
  ASSERT_EQ(first.success, 1);
  ASSERT_FALSE(first.progress.empty());
  EXPECT_FLOAT_EQ(first.progress.back(), 1.0f);
  const auto targets = Targets(main);
  ASSERT_EQ(targets.size(), 4u);  // the version, the manifest and the level's two bundles
  EXPECT_EQ(targets[0], kLevelPath + "ArtPackage_7.version?versionId=2");
  EXPECT_EQ(targets[1], kLevelPath + "ArtPackage_7_2.json");
  EXPECT_EQ(Recorded("2"), "2");
  EXPECT_EQ(LevelText(), "level seven, generation 2");
  EXPECT_EQ(logs.Count('I', "需要下载的文件数量：2"), 1);
  EXPECT_EQ(logs.Count('I', "设置版本号：2, 2"), 1);

  // The recorded version, and any version, are on the device now: answered inside the call.
  main.ClearRequests();
  for (std::optional<std::string> version : {std::optional<std::string>(""), std::optional<std::string>()}) {
    Caller again;
    Request(again, kLevel, "2", version);
    EXPECT_EQ(again.success, 1);
    EXPECT_TRUE(again.progress.empty());
  }

  // A new start: the package is made again from its sandbox, still without the network.
  Engine::Assets::DestroyPackage(kLevel);
  Caller restarted;
  Request(restarted, kLevel, "2", "");
  ASSERT_TRUE(Wait(restarted));
  EXPECT_EQ(restarted.success, 1);
  EXPECT_TRUE(main.Requests().empty());
  EXPECT_EQ(LevelText(), "level seven, generation 2");
}

TEST_F(PackageDownloadTest, WithTheMainHostDownTheFallbackHostServes) {
  main.Stop();
  Caller caller;
  Request(caller, kLevel, "2", "");
  ASSERT_TRUE(Wait(caller));
  EXPECT_EQ(caller.success, 1);
  EXPECT_EQ(fallback.CountOf("/spare" + kLevelPath + "ArtPackage_7.version"), 1u);
  EXPECT_EQ(Recorded("2"), "2");
  EXPECT_EQ(LevelText(), "level seven, generation 2");
}

TEST_F(PackageDownloadTest, AFailedDownloadIsReportedAndANewRequestForThePackageIsAnswered) {
  // Both hosts refuse the version twice: the VeryHigh try and its second try at Normal.
  main.FailNext(kLevelPath + "ArtPackage_7.version", 503, 2);
  fallback.FailNext("/spare" + kLevelPath + "ArtPackage_7.version", 503, 2);
  Caller failed;
  Request(failed, kLevel, "2", "");
  ASSERT_TRUE(Wait(failed));
  EXPECT_EQ(failed.fail, 1);
  EXPECT_EQ(main.CountOf(kLevelPath + "ArtPackage_7.version"), 2u);
  EXPECT_TRUE(Recorded("2").empty());

  Caller again;
  Request(again, kLevel, "2", "");
  ASSERT_TRUE(Wait(again));
  EXPECT_EQ(again.success, 1);
  EXPECT_EQ(failed.success + failed.fail, 1);
  EXPECT_EQ(LevelText(), "level seven, generation 2");

  // A name from outside that would leave the sandbox is refused without a request.
  main.ClearRequests();
  Caller refused;
  Request(refused, "../ArtPackage_7", "2", "", EDownloadTaskPriority::Normal);
  ASSERT_TRUE(Wait(refused));
  EXPECT_EQ(refused.fail, 1);
  EXPECT_TRUE(main.Requests().empty());
}

TEST_F(PackageDownloadTest, APackageBuiltIntoTheApplicationIsServedWithoutTheNetwork) {
  // The packing tool lists the built-in level in the settings asset with its copy's version.
  WriteGameSetting(
      Json::array({{{"packageName", "ArtPackage_8"}, {"playMode", 2}, {"generation", "1"}, {"vantryVersion", "1"}}}));
  Caller caller;
  Request(caller, "ArtPackage_8", "1", "1");
  ASSERT_TRUE(Wait(caller));
  EXPECT_EQ(caller.success, 1);
  EXPECT_TRUE(main.Requests().empty());
  EXPECT_TRUE(fallback.Requests().empty());
  EXPECT_TRUE(manager->IsCachedPackage("ArtPackage_8", "1", std::nullopt));
  // With nothing recorded, "" expects the built-in copy's version in the cache check too, so the
  // copy keeps serving without a queued task; the config kit expects the same.
  Caller again;
  Request(again, "ArtPackage_8", "1", "");
  ASSERT_TRUE(Wait(again));
  EXPECT_EQ(again.success, 1);
  EXPECT_TRUE(manager->IsCachedPackage("ArtPackage_8", "1", ""));
  EXPECT_EQ(Loom::ExpectedPackageVersion("ArtPackage_8", "1"), "1");
  EXPECT_TRUE(main.Requests().empty());
  // Another generation, or a package the settings asset does not list, expects a version no copy
  // has until one is recorded.
  EXPECT_EQ(Loom::ExpectedPackageVersion("ArtPackage_8", "5"), "");
  EXPECT_FALSE(manager->IsCachedPackage("ArtPackage_8", "5", ""));
  EXPECT_EQ(Loom::ExpectedPackageVersion("ArtPackage_7", "1"), "");
  Loom::App::LocalStorage()->SetData("GenToVantry5", "v5");
  EXPECT_EQ(Loom::ExpectedPackageVersion("ArtPackage_8", "5"), "v5");

  // The default package, read from the built-in folder whole, is there in its own version only.
  InitDefaultPackage();
  Caller own, other;
  Request(own, "DefaultPackage", "1", "1");
  Request(other, "DefaultPackage", "1", "9", EDownloadTaskPriority::Normal);
  ASSERT_TRUE(Wait(own) && Wait(other));
  EXPECT_EQ(own.success, 1);
  EXPECT_EQ(other.fail, 1);
  EXPECT_TRUE(main.Requests().empty());
}

// Two generations of one package asked for at once: each gets its own version and its own
// record, and the package ends at the one asked for last.
TEST_F(PackageDownloadTest, ARequestOfAnotherGenerationDoesNotJoinTheRunningDownload) {
  WriteContent(Content("gen3"), "3", "level seven, generation 3");
  Pack({Content("gen3")}, out.Path() / "cdn3", out.Path() / "builtin3");
  for (const auto& file : Engine::Files::Enumerate(out.Path() / "cdn3/Bundles/Android" / kLevel, false))
    if (!fs::exists(CdnFolder(kLevel) / file.filename())) fs::copy_file(file, CdnFolder(kLevel) / file.filename());
  // The host answers each generation's version file with that generation's version.
  main.Get(kLevelPath + "ArtPackage_7\\.version", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_param_value("versionId"), "text/plain");
  });

  int succeeded = 0, failed = 0;
  auto onSuccess = [&] { ++succeeded; };
  auto onFail = [&] { ++failed; };
  auto second = manager->DownLoadPackage(kLevel, "2", "", onSuccess, onFail, nullptr);
  auto third = manager->DownLoadPackage(kLevel, "3", "", onSuccess, onFail, nullptr);
  ASSERT_TRUE(runtime.StepUntil([&] { return second.IsCompleted() && third.IsCompleted(); }));
  EXPECT_EQ(succeeded, 2);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(Recorded("2"), "2");
  EXPECT_EQ(Recorded("3"), "3");
  EXPECT_EQ(main.CountOf(kLevelPath + "ArtPackage_7_2.json"), 1u);
  EXPECT_EQ(main.CountOf(kLevelPath + "ArtPackage_7_3.json"), 1u);
  EXPECT_EQ(LevelText(), "level seven, generation 3");
}

TEST_F(PackageDownloadTest, AnAbortedOperationEndsAsAFailureWithoutTouchingANewerOne) {
  std::vector<EOperationStatus> ends;
  auto record = [&](Loom::PackageDownloadOperation& operation) { ends.push_back(operation.Status()); };
  manager->DownLoadPackage(kLevel, "2", record, nullptr);
  auto aborted = manager->RunningOperation(kLevel);
  ASSERT_NE(aborted, nullptr);
  manager->AbortDownload(kLevel);
  manager->AbortDownload("NoSuchPackage");  // nothing to abort
  EXPECT_EQ(manager->RunningOperation(kLevel), nullptr);

  manager->DownLoadPackage(kLevel, "2", record, nullptr);
  auto newer = manager->RunningOperation(kLevel);
  Engine::Assets::UpdateOperations();  // the aborted operation's completion runs
  ASSERT_EQ(ends, std::vector{EOperationStatus::Failed});
  EXPECT_EQ(manager->RunningOperation(kLevel), newer);

  ASSERT_TRUE(runtime.StepUntil([&] { return ends.size() == 2; }));
  EXPECT_EQ(ends.back(), EOperationStatus::Succeed);
  EXPECT_EQ(manager->RunningOperation(kLevel), nullptr);

  // An abort from outside the queue (a thumbnail that goes away) reaches a Normal request as a
  // failure.
  Engine::Assets::DestroyPackage(kLevel);
  ASSERT_TRUE(Engine::Files::DeleteRecursive(Engine::Assets::DefaultSandboxRoot() / kLevel));
  Caller thumbnail;
  Request(thumbnail, kLevel, "2", std::nullopt, EDownloadTaskPriority::Normal);
  ASSERT_TRUE(runtime.StepUntil([&] { return manager->RunningOperation(kLevel) != nullptr; }));
  manager->AbortDownload(kLevel);
  ASSERT_TRUE(Wait(thumbnail));
  EXPECT_EQ(thumbnail.fail, 1);
}

}  // namespace
}  // namespace DownloadsTest
