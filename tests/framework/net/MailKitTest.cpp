// The feedback mail: its text, its link and the hand-over to the platform's URL opener.
#include "framework/net/MailKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Device.h"

namespace NetTest {
namespace {

using Loom::MailKit;

// Fixed values keep the expected text the same on every machine.
const MailKit::DeviceInfo kInfo{"1.2.3", "BR", "English", "Android"};

TEST(MailKitTest, TheTextIsTheDeviceBlockAnEmptyLineAndTheBody) {
  // An empty user id keeps its line, and the empty line closes the block even without a body.
  EXPECT_EQ(MailKit::BuildMailText("", "", "dev-1", 12, kInfo),
            "--------------------\nUSER_ID:\nVERSION:1.2.3\nDEVICEID:dev-1\nCOUNTRY:BR\nLANGUAGE:English\n"
            "Platform:Android\nMainlineLevel:12\n\n");
  EXPECT_TRUE(MailKit::BuildMailText("Hello\nthere", "u7", "d", 1, kInfo).ends_with("MainlineLevel:1\n\nHello\nthere"));
}

TEST(MailKitTest, TheLinkEscapesSubjectAndBodyWithPercentTwentyForSpaces) {
  struct Case {
    std::vector<std::string> to;
    std::string subject;
    std::string text;
    std::string link;
  };
  // Line breaks become %0A, a plus %2B and a space %20, because mail links do not read "+" as a
  // space. Addresses holding a "?" or a space are dropped, not escaped: the "?" would start the
  // link's fields early and add a cc. Empty fields and an empty address list still give a complete
  // link.
  const Case cases[] = {
      {{"help@example.com"}, "My Game", "a b\nc+d", "mailto:help@example.com?subject=My%20Game&body=a%20b%0Ac%2Bd"},
      {{"a@x.org", "b@y.org"}, "", "", "mailto:a@x.org,b@y.org?subject=&body="},
      {{"a@x.org", "evil@x.org?cc=spy@z.org", "c d@x.org", "b@y.org"},
       "s",
       "t",
       "mailto:a@x.org,b@y.org?subject=s&body=t"},
      {{}, "游戏", "", "mailto:?subject=%E6%B8%B8%E6%88%8F&body="},
  };
  for (const auto& c : cases) EXPECT_EQ(MailKit::BuildMailLink(c.to, c.subject, c.text), c.link);
  EXPECT_EQ(MailKit::EscapeURL("a b+c"), "a%20b%2Bc");
}

TEST(MailKitTest, SendMailByMailAppHandsTheLinkToTheUrlOpener) {
  // The list of opened URLs is shared by the process, so it is emptied first for the count of one
  // to hold.
  Engine::Device::ResetForTests();
  MailKit kit;
  kit.SendMailByMailApp({"help@example.com"}, "Title", "my text", "", "dev-9", 12);
  ASSERT_EQ(Engine::Device::OpenedUrls().size(), 1u);
  const std::string& link = Engine::Device::OpenedUrls()[0];
  // The expected link is built from the same device values the kit reads, so the comparison holds
  // on any platform.
  const MailKit::DeviceInfo info = kit.CurrentDeviceInfo();
  EXPECT_EQ(info.language, "");  // no localisation kit here
  EXPECT_EQ(info.platform, MailKit::GetPlatformName());
  EXPECT_EQ(link, MailKit::BuildMailLink({"help@example.com"}, "Title",
                                         MailKit::BuildMailText("my text", "", "dev-9", 12, info)));
  EXPECT_NE(link.find("DEVICEID%3Adev-9%0A"), std::string::npos);
  // The two %0A in a row are the end of the last device line and the empty line before the body.
  EXPECT_NE(link.find("MainlineLevel%3A12%0A%0Amy%20text"), std::string::npos);
  Engine::Device::ResetForTests();
}

TEST(MailKitTest, TheLanguageLineNamesWhatTheInstalledSourceSays) {
  struct Source : MailKit::ILanguageSource {
    std::string CurrentLanguageName() const override { return "PortugueseBR"; }
  };
  MailKit::SetLanguageSource(std::make_shared<Source>());
  // The source is set for the class, so a newly made kit sees it too.
  EXPECT_EQ(MailKit().CurrentDeviceInfo().language, "PortugueseBR");
  // It has to be taken out again, as the test above expects an empty language.
  MailKit::SetLanguageSource(nullptr);
  EXPECT_EQ(MailKit().CurrentDeviceInfo().language, "");
}

}  // namespace
}  // namespace NetTest
