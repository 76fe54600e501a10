/*
 * Checks the store, mail and share calls by the exact addresses they produce, without starting a
 * browser or a mail program. The fixture puts a recording opener into Platform, so a test calls
 * APIUtils and then compares the list of opened strings in order. Sharing goes through a recording
 * bridge that the test installs itself. Opener, bridge and AppInfo are shared by the whole
 * process, so teardown resets all three.
 */
#include "game/store/api_utils.h"

#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/platform/recording_address_opener.h"
#include "engine/platform/recording_android_bridge.h"

namespace tb {
namespace {

class APIUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override { Platform::SetOpener(&opener); }
  // Runs while the opener member still exists, so Platform never keeps a pointer to a destroyed
  // one; the AppInfo reset undoes the mail test's nameless copy.
  void TearDown() override {
    Platform::SetOpener(nullptr);
    Platform::SetBridge(nullptr);
    AppInfo::ResetCurrent();
  }
  RecordingAddressOpener opener;
};

TEST(MyEscapeURL, SpacesBecomePercent20AndPlusStaysAPlus) {
  // A literal plus has to become %2B, because form decoding would read a bare one as a space: "a +
  // b" gives a%20%2B%20b.
  const std::pair<std::string, std::string> cases[] = {
      {"Tank Bastion", "Tank%20Bastion"},
      {"a+b", "a%2Bb"},
      {"a + b", "a%20%2B%20b"},
      {"  ", "%20%20"},
      {"", ""},
      {"x&y=z", "x%26y%3Dz"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(APIUtils::MyEscapeURL(in), out) << in;
}

TEST_F(APIUtilsTest, LinksOpenTheStoreAddresses) {
  APIUtils::MoreGame();
  APIUtils::RateApp(true);  // a desktop has no market: handler
  const std::vector<std::string> expected = {
      "https://play.google.com/store/apps/developer?id=Tank+Bastion",
      "https://play.google.com/store/apps/details?id=com.tankbastion.game",
  };
  // The same flag gives the https page through RateApp here, but the market: form when the address
  // is built for a device that has one.
  EXPECT_EQ(opener.Opened(), expected);
  EXPECT_EQ(RateAppAddress(StoreSettings{}, AppInfo::FromBuild(), true),
            "market://details?id=com.tankbastion.game");
}

TEST_F(APIUtilsTest, MailDraftEscapesTheProductName) {
  APIUtils::SendMail("help@tankbastion.invalid");
  AppInfo nameless = AppInfo::FromBuild();
  nameless.productName.clear();
  AppInfo::SetCurrent(nameless);
  APIUtils::SendMail("help@tankbastion.invalid");
  APIUtils::SendMail("x\n@y");  // refused by the opener, not sent half-formed
  const std::vector<std::string> expected = {
      "mailto:help@tankbastion.invalid?subject=Tank%20Bastion&body=",
      "mailto:help@tankbastion.invalid?subject=&body=",
  };
  EXPECT_EQ(opener.Opened(), expected);
}

TEST_F(APIUtilsTest, ShareNeedsTheAndroidBridge) {
  APIUtils::ShareApp();  // desktop: nothing at all
  EXPECT_TRUE(opener.Opened().empty());

  RecordingAndroidBridge bridge;
  Platform::SetBridge(&bridge);
  APIUtils::ShareApp();
  ASSERT_EQ(bridge.Calls().size(), 5u);
  EXPECT_EQ(bridge.Calls()[1],
            "putExtra(1, EXTRA_TEXT, "
            "https://play.google.com/store/apps/details?id=com.tankbastion.game)");
  EXPECT_TRUE(opener.Opened().empty());
}

TEST(StoreSettings, PromotionEndpointsAreUnsetAndShapedWhenBuilt) {
  StoreSettings settings;
  EXPECT_TRUE(settings.moreGameFeed.empty());
  EXPECT_TRUE(settings.moreGame2Feed.empty());
  EXPECT_EQ(MoreGameFeedAddress("https://p.invalid", "0123456789abcdef0123456789abcdef"),
            "https://p.invalid/service/share/0123456789abcdef0123456789abcdef");
  // Upper-case hex digits in the id are enough to get an empty address back, just as a short id
  // is.
  EXPECT_EQ(MoreGameFeedAddress("https://p.invalid", "0123456789ABCDEF0123456789abcdef"), "");
  EXPECT_EQ(MoreGameFeedAddress("https://p.invalid", "abc"), "");
  EXPECT_EQ(MoreGame2FeedAddress("https://p.invalid"),
            "https://p.invalid/service/mobile/getlistimageitem?id_item=3&page=1&id_client=1");
}

}  // namespace
}  // namespace tb
