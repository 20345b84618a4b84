/*
 * Checks the small helpers for files, URL text, callbacks and nodes. The file tests work in a
 * temporary folder and look at the disk after each call. The delayed destruction test needs a
 * runtime, because its delay passes only as frames are stepped.
 */
#include "game/data/FileUtil.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "game/data/DelegateExtension.h"
#include "game/data/EntityExtension.h"
#include "game/data/StageExtension.h"
#include "platform/core/Node.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;
namespace FileUtil = Marigold::FileUtil;
using TestSupport::ReadFile;
using TestSupport::TempDir;

TEST(FileUtilTest, CopyDirSkipsHiddenAndBackupFilesAndRecursesIntoFolders) {
  TempDir dir;
  dir.Write("from/a.txt", "a");
  dir.Write("from/.hidden", "h");
  dir.Write("from/~backup", "b");
  dir.Write("from/sub/c.txt", "c");
  // An older file already stands at the target, so the copy has to overwrite it and not merely
  // fill gaps.
  dir.Write("to/a.txt", "old");
  FileUtil::CopyDir(dir / "from", dir / "to");
  EXPECT_EQ(ReadFile(dir / "to/a.txt"), "a");
  EXPECT_EQ(ReadFile(dir / "to/sub/c.txt"), "c");
  EXPECT_FALSE(fs::exists(dir / "to/.hidden"));
  EXPECT_FALSE(fs::exists(dir / "to/~backup"));
  // A missing source is no error, and the target folder must not be created for it.
  FileUtil::CopyDir(dir / "missing", dir / "elsewhere");
  EXPECT_FALSE(fs::exists(dir / "elsewhere"));
}

TEST(FileUtilTest, CreateDirCleansOnRequestAndDeleteDirToleratesMissingFolders) {
  TempDir dir;
  dir.Write("f/old.txt", "x");
  FileUtil::CreateDir(dir / "f", true);
  EXPECT_TRUE(fs::is_directory(dir / "f"));
  EXPECT_FALSE(fs::exists(dir / "f/old.txt"));
  FileUtil::CreateDir(dir / "g/h/i");
  EXPECT_TRUE(fs::is_directory(dir / "g/h/i"));
  FileUtil::DeleteDir(dir / "g");
  // The second call meets a folder that is already gone and must return quietly.
  FileUtil::DeleteDir(dir / "g");
  EXPECT_FALSE(fs::exists(dir / "g"));
}

TEST(FileUtilTest, WritesReplaceTheWholeFileAndReportFailure) {
  TestSupport::TestRuntime runtime;
  TempDir dir;
  const auto file = dir / "deep/file.txt";
  EXPECT_EQ(FileUtil::ReadFile(file), std::nullopt) << "a missing file reads as nothing, not as an error";
  // The folder "deep" does not exist yet, so the write has to create it.
  ASSERT_TRUE(FileUtil::WriteFile(file, "a longer text"));
  // The new text is shorter on purpose: without truncation the file would read "shortger text".
  // The task is complete with no frame stepped.
  auto write = FileUtil::WriteFileAsync(file, "short");
  ASSERT_TRUE(write.IsCompleted());
  EXPECT_TRUE(write.Result());
  EXPECT_EQ(FileUtil::ReadFile(file), "short");
  auto read = FileUtil::ReadFileAsync(file);
  ASSERT_TRUE(read.IsCompleted());
  EXPECT_EQ(read.Result(), "short");

  const auto blocked = dir.Write("plain", "p") / "child.txt";  // a file stands where the folder goes
  // The folder cannot be created where a file already stands, and both write forms report that as
  // false instead of throwing.
  EXPECT_FALSE(FileUtil::WriteFile(blocked, "x"));
  EXPECT_FALSE(FileUtil::WriteFileAsync(blocked, "x").Result());
}

TEST(StageExtensionTest, EscapeURLPercentEncodesBlanksAndReservedCharacters) {
  // A blank becomes %20, not a plus sign, so a literal plus has to be encoded as %2B to stay
  // distinct.
  EXPECT_EQ(Marigold::StageExtension::EscapeURL("a b+c/d?e=f"), "a%20b%2Bc%2Fd%3Fe%3Df");
  EXPECT_EQ(Marigold::StageExtension::EscapeURL("Az09-._~"), "Az09-._~");
  // Text outside ASCII is encoded byte by byte, so this one character of two UTF-8 bytes gives two
  // escapes.
  EXPECT_EQ(Marigold::StageExtension::EscapeURL("\xC3\xA9"), "%C3%A9");
}

TEST(DelegateExtensionTest, InvokeGracefullyToleratesMissingCallbacks) {
  using Marigold::DelegateExtension::InvokeGracefully;
  std::function<int()> none;
  // Calling an empty std::function directly throws. The helper returns the default value of the
  // result type instead, and for callbacks without a result it returns whether there was one to
  // call.
  EXPECT_EQ(InvokeGracefully(none), 0);
  EXPECT_EQ(InvokeGracefully(std::function<int()>([] { return 7; })), 7);
  int got = 0;
  std::function<void(int, int)> sum = [&](int a, int b) { got = a + b; };
  EXPECT_TRUE(InvokeGracefully(sum, 2, 3));
  EXPECT_EQ(got, 5);
  EXPECT_FALSE(InvokeGracefully(std::function<void(int)>(), 1));
}

TEST(EntityExtensionTest, LayerMaskTestsTheBitOfTheLayer) {
  auto node = Engine::Node::CreateDetached("n");
  Marigold::EntityExtension::Layer(node.get(), 5);
  // Layer 5 is bit 5, and 1 << 5 is 32; 16 is the bit of layer 4. A mask of ~0 has every bit set
  // and so matches.
  EXPECT_TRUE(Marigold::EntityExtension::IsInLayerMask(node.get(), 32));
  EXPECT_FALSE(Marigold::EntityExtension::IsInLayerMask(node.get(), 16));
  EXPECT_TRUE(Marigold::LayerMaskExtension::ContainsEntity(~0, node.get()));
}

TEST(EntityExtensionTest, DelayedDestructionWaitsAndSkipsTargetsAlreadyGone) {
  TestSupport::TestRuntime runtime;
  auto kept = Engine::Node::Create("kept");
  Engine::Ref<Engine::Node> doomed = Engine::Node::Create("doomed");
  Marigold::ObjectExtension::DestroySelfAfterDelay(doomed.Get(), 0.5f);
  // The delay is 0.5 seconds: the node must still be there at 0.4 and be gone by 0.6.
  runtime.StepSeconds(0.4);
  EXPECT_TRUE(doomed);
  runtime.StepSeconds(0.2);
  EXPECT_FALSE(doomed);

  Engine::Ref<Engine::Node> early = Engine::Node::Create("early");
  Marigold::ObjectExtension::DestroySelfAfterDelay(early.Get(), 1.0f);
  // The node goes before its delay is over, so the pending destruction finds no target when its
  // time comes and must do nothing.
  Engine::Destroy(early.Get());
  runtime.StepSeconds(1.5);
  EXPECT_FALSE(early);
  EXPECT_FALSE(kept->IsDestroyed());
}

}  // namespace
