/*
 * Runs the web download manager against a loopback HTTP server and a temporary cache folder,
 * checking where a URL's copy is saved and what the callbacks deliver. The path test calls the
 * manager directly. The fixture tests go through Download, which starts a request, steps the
 * runtime until the task and a callback are done, and leaves the result in fixture members for the
 * test to read. The manager is one shared instance, so its temp path and the settings must be in
 * place before a request and are put back afterwards.
 */
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/core/Define.h"
#include "framework/res/HTXOR.h"
#include "game/data/WebDownloadManager.h"
#include "platform/assets/Archive.h"
#include "platform/assets/Decoders.h"
#include "platform/core/Paths.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Settings.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"
#include "tests/support/BuildDir.h"
#include "tests/support/OggVorbis.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;
using Engine::Assets::BundleArchive;
using Engine::Assets::TextAsset;
using Marigold::WebDownloadManager;

WebDownloadManager& Manager() { return WebDownloadManager::Instance(); }

TEST(WebDownloadPathTest, TheCopyIsNamedAfterTheUrlAndStaysInsideItsFolder) {
  TestSupport::TempDir temp;
  WebDownloadManager::SetTempPath(temp.Path());
  struct Case {
    const char* url;
    const char* suffix;
    const char* relative;  // "" : a hashed name in the suffix folder
  };
  for (const Case& c : {
           // The suffix names the folder, and a query joins the file name with its ? and = turned
           // into underscores, so picture.png?v=3 is kept as png/picture_v_3.png. The suffix oggx
           // is cut to ogg in both folder and file name, and whatever follows a second ? is
           // dropped.
           Case{"https://h.example/dir/picture.png", "png", "png/picture.png"},
           Case{"https://h.example/picture.png?v=3", "png", "png/picture_v_3.png"},
           Case{"https://h.example/photo.jpeg", "jpeg", "jpeg/photo.jpeg"},
           Case{"https://h.example/tune.oggx", "ogg", "ogg/tune.ogg"},
           Case{"https://h.example/a/b.txt?x=1?y=2", "txt", "txt/b_x_1.txt"},
           Case{"https://h.example/../../etc/x..png", "png", ""},
           // No dot after the host: the rule takes the host's dot, and the folder is made safe.
           Case{"https://h.example/nodot", "example/nodot", ""},
       }) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Manager().GetSuffix(c.url), c.suffix);
    fs::path path = Manager().GetSavePath(c.url, "");
    if (*c.relative) {
      EXPECT_EQ(path, temp.Path() / c.relative);
    } else {
      EXPECT_TRUE(Engine::Files::IsSafeName(path.filename().string())) << path;
      // Two levels up must be the cache folder itself: neither the ../.. in one URL nor the slash
      // in the suffix example/nodot may change the depth.
      EXPECT_EQ(path.parent_path().parent_path(), temp.Path());
    }
    // Nothing is downloaded in this test, so GetSavePath itself has to create the folder.
    EXPECT_TRUE(fs::is_directory(path.parent_path()));
  }
  EXPECT_EQ(WebDownloadManager::GetFileName("https://h.example/dir/picture.png"), "picture");
  // The manager outlives this test's folder and must not keep pointing at it.
  WebDownloadManager::SetTempPath({});
}

// Downloads from a server on 127.0.0.1 into a temporary cache folder.
class WebDownloadTest : public ::testing::Test {
 protected:
  // The order matters: the settings are overridden first, the crypto values are reloaded from
  // them, and only then is the bundle scrambled with keys read from the settings.
  void SetUp() override {
    Engine::Settings::OverrideForTests(
        nlohmann::json::parse(R"({"crypto": {"htxor_head_key": 90, "htxor_tail_key": 165}})"));
    Loom::Define::Crypto::Reload();
    bundleBytes = ScrambledBundle();
    WebDownloadManager::SetTempPath(cache.Path());
    // This name and level.bundle also match the pattern route below, where they would get a 404
    // because `files` has no entry for them.
    server.Get("/files/readme.txt",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("hello web", "text/plain"); });
    // The handler reads bundleBytes when the request arrives, so a test can still replace the
    // content after SetUp.
    server.Get("/files/level.bundle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(bundleBytes, "application/octet-stream");
    });
    // Any other file under /files/ is served from `files` by its name.
    server.Get(R"(/files/([A-Za-z0-9._-]+))", [this](const httplib::Request& req, httplib::Response& res) {
      auto it = files.find(req.matches[1].str());
      // Tests use a name that was never put into `files` to provoke a 404.
      if (it == files.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
  }
  // Settings come back before the crypto values, which are read from them again.
  void TearDown() override {
    WebDownloadManager::SetTempPath({});
    Engine::Settings::Reload();
    Loom::Define::Crypto::Reload();
  }

  // The type T selects both the manager's conversion and the Received overload that stores the
  // result. An empty savePath lets the manager derive the path from the URL. A failed ASSERT here
  // leaves only this helper, so tests check `delivered` themselves before using a result.
  template <class T>
  void Download(const std::string& url, std::string savePath = "") {
    auto task = Manager().DownLoadByWebRequest<T>(
        url, std::move(savePath), [this](std::shared_ptr<T> value) { Received(value); },
        [this](float value) { progress = value; }, [this] { ++errors; });
    // Waits for the task and for a callback, whichever comes last. A flag left over from an
    // earlier download would satisfy the second half at once, which is why the flags are cleared
    // between downloads.
    runtime.StepUntil([&] { return task.IsCompleted() && (delivered || errors); }, 3000);
    ASSERT_TRUE(task.IsCompleted());
  }
  void Received(const std::shared_ptr<TextAsset>& text) { delivered = true, this->text = text->Text(); }
  void Received(const std::shared_ptr<BundleArchive>& bundle) { delivered = true, this->bundle = bundle; }
  // A null clip does not count as delivered, so a test that has asserted `delivered` may
  // dereference it. The sprite and texture overloads follow the same rule.
  void Received(const std::shared_ptr<Engine::AudioClip>& clip) { delivered = clip != nullptr, this->clip = clip; }
  void Received(const std::shared_ptr<Engine::Sprite>& sprite) { delivered = sprite != nullptr, this->sprite = sprite; }
  void Received(const std::shared_ptr<Engine::Texture>& texture) {
    delivered = texture != nullptr, this->texture = texture;
  }
  // Leaves `text`, `bundle` and the served `files` as they are.
  void Reset() { delivered = false, errors = 0, progress = 0, clip.reset(), sprite.reset(), texture.reset(); }

  // A file of the generated sample content.
  static std::string Generated(const char* assetPath) {
    // A missing file fails the expectation with its path, and the caller goes on with an empty
    // string.
    auto bytes = Engine::Files::ReadAll(TestSupport::BuildDir() / "generated-assets" / assetPath);
    EXPECT_TRUE(bytes) << assetPath;
    return bytes.value_or("");
  }

  static std::string ScrambledBundle() {
    std::string bytes = BundleArchive::Write({{"Assets/Level/a.json", "{\"ok\":true}"}});
    auto keys = Loom::HTXORKeys::FromSettings();
    // Shows that the overridden keys have arrived; XOR with 0 would change nothing and the bundle
    // test would prove little.
    EXPECT_NE(keys.head, 0);
    return Loom::EncryptoHTXOR::XORBytes(bytes, keys.head, keys.tail);
  }

  TestSupport::TempDir cache;
  TestSupport::TestRuntime runtime;
  TestSupport::LogCapture logs;
  TestSupport::LoopbackServer server;
  std::string bundleBytes;
  bool delivered = false;
  // A count rather than a flag, so that an error callback run twice is noticed.
  int errors = 0;
  float progress = 0;
  std::string text;
  std::shared_ptr<BundleArchive> bundle;
  // Maps a file name under /files/ to the body served for it.
  std::map<std::string, std::string> files;
  std::shared_ptr<Engine::AudioClip> clip;
  std::shared_ptr<Engine::Sprite> sprite;
  std::shared_ptr<Engine::Texture> texture;
};

TEST_F(WebDownloadTest, ATextAssetArrivesAndItsCopyIsKept) {
  Download<TextAsset>(server.Url("/files/readme.txt"));
  EXPECT_TRUE(delivered);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(text, "hello web");
  EXPECT_FLOAT_EQ(progress, 1.0f);
  EXPECT_EQ(Engine::Files::ReadAll(cache.Path() / "txt/readme.txt"), "hello web");
}

// Covers a 404 from the server and a URL that is not HTTP. Both must run the error callback once,
// without progress, and the 404 body must not be left in the cache.
TEST_F(WebDownloadTest, FailedRequestsRunOnlyTheErrorCallback) {
  for (const std::string& url : {server.Url("/files/missing.txt"), std::string("file:///etc/hostname")}) {
    SCOPED_TRACE(url);
    delivered = false, errors = 0, progress = 0;
    Download<TextAsset>(url);
    EXPECT_FALSE(delivered);
    EXPECT_EQ(errors, 1);
    EXPECT_FLOAT_EQ(progress, 0.0f);
  }
  EXPECT_FALSE(fs::exists(cache.Path() / "txt/missing.txt"));
}

TEST_F(WebDownloadTest, ABundleIsUnscrambledAndOpened) {
  // An explicit save path is used as given, without a suffix folder.
  const fs::path saved = cache.Path() / "level.bundle";
  Download<BundleArchive>(server.Url("/files/level.bundle"), saved.string());
  ASSERT_TRUE(delivered);
  // Getting the plain JSON back shows that the XOR was undone before the archive was read.
  EXPECT_EQ(bundle->Find("Assets/Level/a.json"), "{\"ok\":true}");
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_EQ(logs.Count('I', "Success to load AssetBundle!   " + saved.string()), 1);
}

TEST_F(WebDownloadTest, ABundleThatCannotBeOpenedIsDeleted) {
  bundleBytes = "not a bundle at all";
  const fs::path saved = cache.Path() / "level.bundle";
  Download<BundleArchive>(server.Url("/files/level.bundle"), saved.string());
  EXPECT_FALSE(delivered);
  EXPECT_EQ(errors, 1);
  // The download itself succeeded, so the file had been received; it is removed because opening it
  // failed.
  EXPECT_FALSE(fs::exists(saved));
  EXPECT_EQ(logs.Count('I', "webutil 加载ab包失败 " + saved.string()), 1);
}

TEST_F(WebDownloadTest, SoundsArriveAsClipsInTheFormatTheirSuffixNames) {
  Engine::RegisterAudioDecoders();
  const std::string mp3 = Generated("Marigold/Bundles/Audio/Sound/victory.mp3");
  files["tune.ogg"] = TestSupport::OggVorbisTone(0.5f, 440);
  files["tune.mp3"] = mp3;
  files["tune.oggx"] = files["tune.ogg"];  // "oggx" holds "ogg": Ogg Vorbis
  files["tune.wav"] = mp3;                 // any other suffix: MPEG
  // tune.ogg and tune.oggx share the cached path ogg/tune.ogg and carry the same bytes.
  for (const char* name : {"tune.ogg", "tune.mp3", "tune.oggx", "tune.wav"}) {
    SCOPED_TRACE(name);
    Reset();
    Download<Engine::AudioClip>(server.Url(std::string("/files/") + name));
    ASSERT_TRUE(delivered);
    EXPECT_EQ(errors, 0);
    EXPECT_GT(clip->Length(), 0.1f);
    EXPECT_FLOAT_EQ(progress, 1.0f);
  }
  EXPECT_TRUE(fs::exists(cache.Path() / "ogg/tune.ogg"));
  EXPECT_TRUE(fs::exists(cache.Path() / "mp3/tune.mp3"));

  // Bytes of the other format, or no sound at all, end in the error callback only.
  files["swapped.ogg"] = mp3;
  files["swapped.mp3"] = files["tune.ogg"];
  files["noise.mp3"] = "not a sound at all";
  // missing.ogg has no entry in `files`, so it fails by its 404 and not in the decoder.
  for (const char* name : {"swapped.ogg", "swapped.mp3", "noise.mp3", "missing.ogg"}) {
    SCOPED_TRACE(name);
    Reset();
    Download<Engine::AudioClip>(server.Url(std::string("/files/") + name));
    EXPECT_FALSE(delivered);
    EXPECT_EQ(errors, 1);
  }
}

TEST_F(WebDownloadTest, PicturesArriveAsSpritesOverTheWholeTextureAndAsTextures) {
  Engine::RegisterRenderDecoders();
  files["coin.png"] = Generated("Marigold/Bundles/Art/UI/coin.png");  // 96 x 96
  Download<Engine::Sprite>(server.Url("/files/coin.png"));
  ASSERT_TRUE(delivered);
  EXPECT_EQ(sprite->PixelSize().x, 96);
  EXPECT_EQ(sprite->PixelSize().y, 96);
  EXPECT_FLOAT_EQ(sprite->Pivot().x, 0.5f);
  EXPECT_FLOAT_EQ(sprite->Pivot().y, 0.5f);
  // A rectangle starting at 0 with the full 96 pixels of width is the whole texture.
  EXPECT_EQ(sprite->GetRect().x, 0);
  EXPECT_EQ(Engine::Files::ReadAll(cache.Path() / "png/coin.png"), files["coin.png"]);

  Reset();
  // The query does not change which file the server returns, but it does change the cached name,
  // so coin.png and coin.png?v=2 are kept side by side.
  Download<Engine::Texture>(server.Url("/files/coin.png?v=2"));
  ASSERT_TRUE(delivered);
  EXPECT_EQ(texture->Width(), 96);
  EXPECT_TRUE(fs::exists(cache.Path() / "png/coin_v_2.png"));

  files["broken.png"] = "not a picture";
  // One picture arrives but cannot be decoded, the other never arrives; the caller sees the same
  // single error.
  for (const char* name : {"broken.png", "missing.png"}) {
    SCOPED_TRACE(name);
    Reset();
    Download<Engine::Sprite>(server.Url(std::string("/files/") + name));
    EXPECT_FALSE(delivered);
    EXPECT_EQ(errors, 1);
  }
}

}  // namespace
