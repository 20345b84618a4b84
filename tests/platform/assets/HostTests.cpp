// Host play mode against a content host on 127.0.0.1: version, manifest, downloads into the
// sandbox, the fallback host, resumed transfers, refused files and cache clearing.
#include "tests/platform/assets/PackageFixture.h"

#include <random>

#include <nlohmann/json.hpp>

#include "tests/support/LoopbackServer.h"

namespace AssetsTest {
namespace {

// Ends in a slash so that a file name can be appended directly. The same path with "/fallback" in
// front is the file's address on the fallback host.
const std::string kLevelBundlePath = "/Bundles/Android/LevelPackage/";

// Gives each test its own loopback server that plays both the main and the fallback host. A test
// packs content into the CDN folder, opens a package with the parameters from Host, and then goes
// through version, manifest and download in that order, as each step needs the result of the one
// before. Afterwards it judges the outcome by the request log and the files in the sandbox.
class HostTest : public PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    // Tests call Pack after SetUp, so the folder is made here to exist by the time it is served.
    // Both prefixes map to this one folder: the hosts offer identical files, and the request path
    // alone tells which one was asked.
    fs::create_directories(Cdn() / "Bundles");
    server.ServeFolder("/Bundles", Cdn() / "Bundles");
    server.ServeFolder("/fallback/Bundles", Cdn() / "Bundles");
  }

  // The builtins are written as package name, slash, bundle file name. With the default empty set
  // the query finds no bundle on the device, so whatever is not in the sandbox has to be
  // downloaded.
  HostPlayModeParameters Host(const std::string& package, std::set<std::string> builtins = {}) {
    HostPlayModeParameters parameters;
    parameters.decryptionServices = std::make_shared<Loom::DecryptoHTXOR>(kKeys);
    parameters.buildinQueryServices = std::make_shared<ListedBuiltins>(std::move(builtins));
    parameters.remoteServices = std::make_shared<HostAddresses>(server.BaseUrl(), server.Url("/fallback"), package);
    return parameters;
  }

  template <class Op>
  void Run(const std::shared_ptr<Op>& op, EOperationStatus expected = EOperationStatus::Succeed) {
    // A failed ASSERT leaves this helper, not the test that called it, so the test goes on with an
    // operation that has not ended.
    ASSERT_TRUE(PumpUntil([&] { return op->IsDone(); })) << "the operation never ended";
    EXPECT_EQ(op->Status(), expected) << op->Error();
  }

  // The update as the download manager runs it: version, manifest, then the missing files.
  std::shared_ptr<ResourceDownloaderOperation> Update(ResourcePackage& package, int failedTryAgain = 3) {
    auto version = package.RequestPackageVersionAsync(false);
    Run(version);
    auto manifest = package.UpdatePackageManifestAsync(version->PackageVersion());
    Run(manifest);
    // Created after the manifest is active, because the missing files are worked out from it. The
    // second argument is the number of further tries after the first one.
    auto downloader = package.CreateResourceDownloader(10, failedTryAgain, 60);
    downloader->BeginDownload();
    // Checks that the download ended, not how. The caller passes the returned downloader to Run
    // with the status it expects.
    EXPECT_TRUE(PumpUntil([&] { return downloader->IsDone(); }));
    return downloader;
  }

  // Needs an active manifest: EXPECT records a failure but does not stop the call. The reference
  // points into that manifest, so callers that go on to another version copy the fileName first.
  const BundleInfo& OnlyBundle(const ResourcePackage& package) {
    EXPECT_TRUE(package.ActiveManifest());
    EXPECT_EQ(package.ActiveManifest()->Bundles().size(), 1u);
    return package.ActiveManifest()->Bundles().front();
  }

  // An empty folder name lists everything the package has in the sandbox, which is how a test
  // shows that a refused download left no file at all.
  std::vector<fs::path> SandboxFiles(const std::string& package, const std::string& folder) {
    return Engine::Files::Enumerate(DefaultSandboxRoot() / package / folder, true);
  }

  // A failed load gives the error in angle brackets instead of the text. Comparisons then fail
  // with the reason in view, and tests that expect a failure can search the result for it.
  std::string LevelText(ResourcePackage& package) {
    auto handle = package.LoadAssetSync<TextAsset>("Assets/Test/Level/Level.json");
    return handle->GetAsset<TextAsset>() ? handle->GetAsset<TextAsset>()->Text() : "<" + handle->LastError() + ">";
  }

  TestSupport::LoopbackServer server;
};

TEST_F(HostTest, FirstStartDownloadsAndTheNextIsServedFromTheSandboxWithoutRequests) {
  Pack();
  auto package = Init("LevelPackage", Host("LevelPackage"));
  EXPECT_EQ(package->ActiveManifest(), nullptr);  // neither cached nor built in yet

  std::vector<std::int64_t> progress;
  auto version = package->RequestPackageVersionAsync(false);
  Run(version);
  EXPECT_EQ(version->PackageVersion(), "1");
  auto manifest = package->UpdatePackageManifestAsync("1");
  Run(manifest);
  auto downloader = package->CreateResourceDownloader(10, 3, 60);
  ASSERT_EQ(downloader->TotalDownloadCount(), 1);
  downloader->OnDownloadProgress = [&](int total, int count, std::int64_t totalBytes, std::int64_t bytes) {
    EXPECT_EQ(total, 1);
    EXPECT_LE(bytes, totalBytes);
    // Records the bytes still to come once all files are counted, and -1 before that. A final 0
    // therefore proves both at once: 1 of 1 files, and as many bytes as the total.
    progress.push_back(count == total ? totalBytes - bytes : -1);
  };
  downloader->BeginDownload();
  Run(downloader);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 0);  // the last report is all files and all bytes
  // The target includes the query, so this exact match would fail if a "?t=" had been added.
  EXPECT_EQ(server.Requests()[0].target, kLevelBundlePath + "LevelPackage.version");  // no time stamp asked for
  EXPECT_TRUE(package->IsBundleCached(OnlyBundle(*package)));
  EXPECT_EQ(LevelText(*package), Engine::Files::ReadAll(kContent / "Test/Level/Level.json"));

  // A second start: the sandbox's version and files, and no request at all.
  DestroyPackage("LevelPackage");
  // Cleared after the old package is gone and before the new one starts, so the empty log at the
  // end speaks for the second start alone.
  server.ClearRequests();
  package = Init("LevelPackage", Host("LevelPackage"));
  EXPECT_EQ(package->GetPackageVersion(), "1");
  EXPECT_EQ(package->CreateResourceDownloader(10, 3, 60)->TotalDownloadCount(), 0);
  EXPECT_EQ(LevelText(*package), Engine::Files::ReadAll(kContent / "Test/Level/Level.json"));
  EXPECT_TRUE(server.Requests().empty());

  auto stamped = package->RequestPackageVersionAsync(true);
  Run(stamped);
  EXPECT_NE(server.Requests().back().target.find("?t="), std::string::npos);
}

TEST_F(HostTest, BuiltInBundlesAreReadFromTheBuiltinFolder) {
  Pack();
  // The names of the built-in bundles are taken from the packed manifest, since the query must
  // list exactly the files that this manifest refers to.
  auto manifestText = Engine::Files::ReadAll(Builtin() / "Packages/DefaultPackage/DefaultPackage_1.json");
  std::string error;
  auto manifest = PackageManifest::Parse(manifestText.value_or(""), error);
  ASSERT_TRUE(manifest) << error;
  std::set<std::string> builtins;
  for (const auto& bundle : manifest->Bundles()) builtins.insert("DefaultPackage/" + bundle.fileName);

  auto package = Init("DefaultPackage", Host("DefaultPackage", builtins));
  EXPECT_EQ(package->GetPackageVersion(), "1");
  for (const auto& bundle : package->ActiveManifest()->Bundles()) EXPECT_TRUE(package->IsBundleBuiltin(bundle));
  EXPECT_EQ(package->CreateResourceDownloader(10, 3, 60)->TotalDownloadCount(), 0);
  EXPECT_EQ(package->LoadAssetSync<TextAsset>("Assets/Test/Root/Config.json")->Status(), EOperationStatus::Succeed);
  EXPECT_TRUE(server.Requests().empty());
  DestroyPackage("DefaultPackage");

  // When the query says no, the same package fetches its files.
  package = Init("DefaultPackage", Host("DefaultPackage"));
  // The package still knows its two bundles without having asked the host for a manifest; just the
  // bundle files now count as missing. A synchronous load does not fetch them, it fails and says
  // so.
  EXPECT_EQ(package->CreateResourceDownloader(10, 3, 60)->TotalDownloadCount(), 2);
  EXPECT_NE(package->LoadAssetSync<TextAsset>("Assets/Test/Root/Config.json")->LastError().find("not on the device"),
            std::string::npos);
}

TEST_F(HostTest, AMainHostAnswering500IsReplacedByTheFallbackHost) {
  Pack();
  auto package = Init("LevelPackage", Host("LevelPackage"));
  // Each call spoils one answer on the main host's path; the same file under "/fallback" is served
  // normally.
  server.FailNext(kLevelBundlePath + "LevelPackage.version", 500);
  server.FailNext(kLevelBundlePath + "LevelPackage_1.json", 500);
  auto version = package->RequestPackageVersionAsync(false);
  Run(version);
  auto manifest = package->UpdatePackageManifestAsync(version->PackageVersion());
  Run(manifest);
  // The bundle's name is known only from the manifest, so its failure can be arranged only after
  // the manifest has arrived.
  const auto bundle = OnlyBundle(*package).fileName;
  server.FailNext(kLevelBundlePath + bundle, 500);
  auto downloader = package->CreateResourceDownloader(10, 3, 60);
  downloader->BeginDownload();
  Run(downloader);
  for (const auto& file : {std::string("LevelPackage.version"), std::string("LevelPackage_1.json"), bundle}) {
    // One request on each host per file: the first 500 already causes the switch, without a second
    // try on the main host.
    EXPECT_EQ(server.CountOf(kLevelBundlePath + file), 1u) << file;
    EXPECT_EQ(server.CountOf("/fallback" + kLevelBundlePath + file), 1u) << file;
  }
  EXPECT_EQ(LevelText(*package), Engine::Files::ReadAll(kContent / "Test/Level/Level.json"));
}

TEST_F(HostTest, ATransferCutHalfWayResumesWhereItStopped) {
  TestSupport::TempDir big;
  big.Write("packages.json", R"({"packages": [{"name": "BigPackage", "generation": "1", "folders": ["Assets/Big"]}]})");
  std::string bytes(3 * 1024 * 1024 / 2, '\0');
  // A fixed seed gives the same 1572864 bytes in every run. Varied content matters: with a uniform
  // fill, a transfer resumed at the wrong offset could still look right.
  std::mt19937 random(7);
  for (auto& byte : bytes) byte = static_cast<char>(random() & 0xff);
  big.Write("Big/Blob.bytes", bytes);
  Pack({big.Path()});

  auto package = Init("BigPackage", Host("BigPackage"));
  auto version = package->RequestPackageVersionAsync(false);
  Run(version);
  Run(package->UpdatePackageManifestAsync("1"));
  const auto bundle = OnlyBundle(*package).fileName;
  const std::string path = "/Bundles/Android/BigPackage/" + bundle;
  server.CutNext(path);
  auto downloader = package->CreateResourceDownloader(10, 3, 60);
  downloader->BeginDownload();
  Run(downloader);

  std::vector<TestSupport::RecordedRequest> tries;
  // Matching the end of the path catches the tries on both hosts, because the continued transfer
  // may go to the fallback.
  for (const auto& request : server.Requests())
    if (request.path.ends_with(bundle)) tries.push_back(request);
  ASSERT_EQ(tries.size(), 2u);
  EXPECT_TRUE(tries[0].Header("Range").empty());
  EXPECT_EQ(tries[1].Header("Range").rfind("bytes=", 0), 0u) << "the second try must continue the first";
  // The header "bytes=0-" would ask for the whole file again, which is a restart and not a
  // continuation.
  EXPECT_NE(tries[1].Header("Range"), "bytes=0-");
  auto raw = package->LoadRawFileSync("Assets/Big/Blob.bytes");
  // Compared inside EXPECT_TRUE, as EXPECT_EQ would print both blobs of 1.5 MiB on a mismatch.
  EXPECT_TRUE(raw->GetRawFileData() == bytes);
}

TEST_F(HostTest, ABundleWithAWrongCrcNeverEntersTheSandbox) {
  Pack();
  auto package = Init("LevelPackage", Host("LevelPackage"));
  auto version = package->RequestPackageVersionAsync(false);
  Run(version);
  Run(package->UpdatePackageManifestAsync("1"));
  const auto bundle = OnlyBundle(*package).fileName;
  const auto served = CdnFile("LevelPackage", bundle);
  auto bytes = Engine::Files::ReadAll(served).value();
  // Flipping one bit keeps the size, so a size check cannot notice it and the CRC has to. Both
  // hosts serve this folder, so the fallback delivers the same damaged bytes.
  bytes[bytes.size() / 2] ^= 0x40;  // same size, other content
  ASSERT_TRUE(Engine::Files::WriteAtomic(served, bytes));

  auto downloader = package->CreateResourceDownloader(10, 2, 60);
  downloader->BeginDownload();
  Run(downloader, EOperationStatus::Failed);
  EXPECT_NE(downloader->Error().find("CRC32"), std::string::npos) << downloader->Error();
  // 1 + 2 tries, alternating between the hosts.
  EXPECT_EQ(server.CountOf(kLevelBundlePath + bundle), 2u);
  // With two further tries allowed the order is main, fallback, main: two requests there and one
  // here.
  EXPECT_EQ(server.CountOf("/fallback" + kLevelBundlePath + bundle), 1u);
  EXPECT_TRUE(SandboxFiles("LevelPackage", "Bundles").empty());
  EXPECT_TRUE(SandboxFiles("LevelPackage", "Downloading").empty());
  EXPECT_FALSE(package->IsBundleCached(OnlyBundle(*package)));
  EXPECT_NE(LevelText(*package).find("not on the device"), std::string::npos);
}

TEST_F(HostTest, UnsafeNamesFromTheHostAreRefused) {
  Pack();
  auto package = Init("LevelPackage", Host("LevelPackage"));
  // Only the main host's answer is replaced; the fallback would still deliver the packed version.
  // The request fails nevertheless, so a refused text does not lead to a switch of hosts.
  server.Get(kLevelBundlePath + "LevelPackage.version",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("../x", "text/plain"); });
  auto version = package->RequestPackageVersionAsync(false);
  Run(version, EOperationStatus::Failed);
  EXPECT_TRUE(logger->Contains("not a safe name"));

  const auto requestsBefore = server.Requests().size();
  auto climbing = package->UpdatePackageManifestAsync("../x");
  Run(climbing, EOperationStatus::Failed);
  EXPECT_EQ(server.Requests().size(), requestsBefore);  // refused before anything is asked

  auto text = Engine::Files::ReadAll(CdnFile("LevelPackage", "LevelPackage_1.json")).value();
  auto json = nlohmann::json::parse(text);
  json["Bundles"][0]["FileName"] = "../x";
  // The handler owns its copy of the body, because it runs later, when the request comes in.
  server.Get(kLevelBundlePath + "LevelPackage_1.json",
             [body = json.dump()](const httplib::Request&, httplib::Response& res) {
               res.set_content(body, "application/json");
             });
  // Emptied so that the message looked for below must come from this manifest and not from the
  // refusals above.
  logger->lines.clear();
  auto manifest = package->UpdatePackageManifestAsync("1");
  Run(manifest, EOperationStatus::Failed);
  EXPECT_TRUE(logger->Contains("error: refused the manifest of LevelPackage 1"));
  EXPECT_EQ(package->ActiveManifest(), nullptr);
  EXPECT_TRUE(SandboxFiles("LevelPackage", "").empty());
  // Seen from the Bundles folder, "../x" would land exactly here.
  EXPECT_FALSE(Engine::Files::Exists(DefaultSandboxRoot() / "LevelPackage" / "x"));
}

TEST_F(HostTest, ClearingTheCacheKeepsOnlyWhatTheActiveManifestUses) {
  TestSupport::TempDir content;
  // The test edits the content for its second generation, so it works on a copy and leaves the
  // shared folder as it was.
  fs::copy(kContent, content.Path(), fs::copy_options::recursive);
  Pack({content.Path()});
  auto package = Init("LevelPackage", Host("LevelPackage"));
  Run(Update(*package));
  const auto oldBundle = OnlyBundle(*package).fileName;

  // Generation 2 changes the level text, and with it the bundle.
  auto catalog = Engine::Files::ReadAll(content.Path() / "packages.json").value();
  auto json = nlohmann::json::parse(catalog);
  // Relies on LevelPackage being the second entry of packages.json. The generation becomes the
  // package version, which is why "2" is expected after the update.
  json["packages"][1]["generation"] = "2";
  content.Write("packages.json", json.dump());
  content.Write("Test/Level/Level.json", R"({"id":10001,"name":"garden","edited":true})");
  Pack({content.Path()});
  auto downloader = Update(*package);
  Run(downloader);
  EXPECT_EQ(downloader->TotalDownloadCount(), 1);
  EXPECT_EQ(package->GetPackageVersion(), "2");
  const auto newBundle = OnlyBundle(*package).fileName;
  ASSERT_NE(newBundle, oldBundle);
  // Planted by hand to stand for a transfer that was given up, belonging to a bundle the active
  // manifest does not know.
  Engine::Files::WriteAtomic(DefaultSandboxRoot() / "LevelPackage/Downloading/gone.bundle.download", "partial");
  // Updating alone deletes nothing: the bundle of version 1 still lies beside the new one, which
  // gives the clearing something to remove.
  EXPECT_EQ(SandboxFiles("LevelPackage", "Bundles").size(), 2u);

  auto clear = package->ClearUnusedCacheFilesAsync();
  Run(clear);
  auto bundles = SandboxFiles("LevelPackage", "Bundles");
  ASSERT_EQ(bundles.size(), 1u);
  EXPECT_EQ(bundles[0].filename(), newBundle);
  std::vector<std::string> meta;
  for (const auto& file : SandboxFiles("LevelPackage", "Manifests")) meta.push_back(file.filename().string());
  // The comparison depends on the order of the listing; '.' sorts before '_', so the version file
  // comes first. The manifest of version 1 must be gone.
  EXPECT_EQ(meta, (std::vector<std::string>{"LevelPackage.version", "LevelPackage_2.json"}));
  EXPECT_TRUE(SandboxFiles("LevelPackage", "Downloading").empty());
  EXPECT_NE(LevelText(*package).find("edited"), std::string::npos);
}

TEST_F(HostTest, AnAbortedDownloaderFailsAndLeavesNothingHalfDone) {
  Pack();
  auto package = Init("LevelPackage", Host("LevelPackage"));
  auto version = package->RequestPackageVersionAsync(false);
  Run(version);
  Run(package->UpdatePackageManifestAsync("1"));
  auto downloader = package->CreateResourceDownloader(10, 3, 60);
  int completions = 0;
  downloader->AddCompleted([&](AsyncOperationBase&) { ++completions; });
  downloader->BeginDownload();
  // Cancelled in the same frame it began. The status changes at once, but the callback waits for
  // the next frame, so the caller is not called back from inside its own call.
  downloader->CancelDownload();
  EXPECT_EQ(downloader->Status(), EOperationStatus::Failed);
  EXPECT_EQ(completions, 0);
  Frame();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(downloader->Error(), "user abort");
  EXPECT_TRUE(SandboxFiles("LevelPackage", "Bundles").empty());
}

}  // namespace
}  // namespace AssetsTest
