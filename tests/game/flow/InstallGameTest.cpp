// What the game's composition root installs beside the kits.
#include "game/flow/InstallGame.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/App.h"
#include "framework/net/MailKit.h"
#include "framework/ui/ILLanguage.h"
#include "framework/ui/LingoKit.h"
#include "platform/core/Node.h"
#include "tests/support/TestRuntime.h"

namespace {

// MailKit reads the language through a source installed with a static call, so a MailKit made on
// the spot, after the installation, reports what the localisation kit was switched to.
TEST(InstallGameTest, TheMailKitsLanguageLineNamesTheCurrentLanguageOfTheLocalisationKit) {
  TestSupport::TestRuntime runtime;
  Loom::App::SetKitMakers({.lingo = &Loom::LingoKit::Maker()});
  Engine::Node::Create("App")->AddComponent<Loom::App>("Marigold");
  Loom::App::Lingo()->ChangeLanguage(Loom::ILLanguage::PortugueseBR);
  Loom::MailKit::SetLanguageSource(std::make_shared<Marigold::LingoLanguageSource>());
  EXPECT_EQ(Loom::MailKit().CurrentDeviceInfo().language, "PortugueseBR");
  // The source and the kit makers are set through static calls and would outlive this test, so
  // both are put back to empty for the tests that follow.
  Loom::MailKit::SetLanguageSource(nullptr);
  Loom::App::SetKitMakers({});
}

TEST(InstallGameTest, TheLanguageLineNamesTheLanguagesMember) {
  EXPECT_EQ(Loom::NameOf(Loom::ILLanguage::English), "English");
  EXPECT_EQ(Loom::NameOf(Loom::ILLanguage::ChineseTW), "ChineseTW");
  EXPECT_EQ(Loom::NameOf(Loom::ILLanguage::Zulu), "Zulu");
  EXPECT_EQ(Loom::NameOf(Loom::ILLanguage::None), "None");
  // A number cast to the enum without a name of its own reads as "None".
  EXPECT_EQ(Loom::NameOf(static_cast<Loom::ILLanguage>(76)), "None");
}

}  // namespace
