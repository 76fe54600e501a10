/*
 * Checks how the version shown on a store page is read and weighed against the installed one.
 * Three steps are tested on plain strings: scraping the page, cutting a version to its first two
 * parts, and judging the pair. A fixture then runs the whole check over HTTP against a loopback
 * store and counts which callback fires. That check works through process-wide settings, app data
 * and network switches, so the fixture sets them up and puts them back around each test.
 */
#include "game/store/store_version.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/net/network.h"
#include "engine/platform/platform.h"
#include "game/store/api_utils.h"
#include "game/store/app_info.h"
#include "tests/support/loopback_server.h"

namespace tb {
namespace {

// A store page: `around` holds the version text; lower-case filler (which the filter drops)
// makes sure 100 characters follow "Current Version".
std::string Page(const std::string& around, size_t filler = 120) {
  return "<html><div>Updated</div><div>Current Version</div><span class=\"v\">" + around +
         "</span>" + std::string(filler, 'x') + "</html>";
}

TEST(StoreVersion, ScrapeKeepsOnlyVersionCharactersOfTheFirstHundred) {
  std::string hangul81;
  // The hundred code points start with the marker itself: 15 for "Current Version", 3 for "1.2"
  // and 81 syllables make 99, so the 9 is the hundredth and the 7 is cut off. Without those two
  // digits the page is one short and gives no version. In bytes the syllables alone would be 243.
  for (int i = 0; i < 81; ++i) hangul81 += "\xEA\xB0\x80";  // U+AC00
  // No value means that the marker is absent or the text ends too soon; an empty string means that
  // nothing in the window passed the filter. Capitals do not pass as such: the V of "Varies" is
  // dropped, the Z is kept.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {Page("2.4.0"), "2.4.0"},
      {Page("<b>2</b>.<i>3</i>.1"), "2.3.1"},
      {Page("Varies with device"), ""},
      {Page("1.0 Z-build"), "1.0Z"},
      {Page("\xEF\xBC\x92.3"), ".3"},  // a full-width digit is no digit
      {"Current Version 2.3 <never closed 4" + std::string(100, 'x'), "2.34"},
      {Page("2.3") + "Current Version 9.9", "2.3"},
      {"no version here", std::nullopt},
      {"Current Version 2.4.0", std::nullopt},
      // Counted in code points: exactly 100 of them, the 100th being '9'.
      {"Current Version1.2" + hangul81 + "97", "1.2" + hangul81 + "9"},
      {"Current Version1.2" + hangul81, std::nullopt},
  };
  for (const auto& [page, version] : cases) EXPECT_EQ(ScrapeStoreVersion(page), version) << page;
}

// The cut falls before the second dot and the parts are not checked, so "1..2" gives "1." and ".5"
// stays whole. Without a dot there is no result.
TEST(StoreVersion, MajorMinorSplitsAtDots) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"2.3.1", "2.3"}, {"1.2", "1.2"},      {"10.20.30.40", "10.20"}, {".5", ".5"},
      {"1..2", "1."},   {"1", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [version, mm] : cases) EXPECT_EQ(MajorMinor(version), mm) << version;
}

TEST(StoreVersion, VerdictComparesMajorMinorOnly) {
  struct Case {
    std::string installed, page;
    VersionVerdict verdict;
  };
  // The verdict is Unknown as soon as either side lacks two parts: the page's "10" and the
  // installed "3" have no dot.
  const Case cases[] = {
      {"2.3.1", Page("2.4.0"), VersionVerdict::UpdateAvailable},
      {"2.3.1", Page("2.3.7"), VersionVerdict::SameVersion},
      {"1.2.0", Page("1.2.5"), VersionVerdict::SameVersion},
      {"1.2.0", Page("2.2.0"), VersionVerdict::UpdateAvailable},
      {"2.3.1", Page("Varies with device"), VersionVerdict::Unknown},
      {"2.3.1", Page("10"), VersionVerdict::Unknown},
      {"3", Page("3.0"), VersionVerdict::Unknown},
      {"2.3.1", "Current Version 2.4.0", VersionVerdict::Unknown},
      {"2.3.1", "<html>2.4.0</html>", VersionVerdict::Unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgeStoreVersion(c.installed, c.page), c.verdict) << c.installed << " " << c.page;
  }
}

// The whole check against a store served on loopback.
class VersionCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Network::SetEnabled(true);
    StoreSettings settings;
    settings.storeWebAddress = server.Origin();
    settings.versionCheck = true;
    StoreSettings::SetCurrent(settings);
    // The handler reads page and status when a request arrives, so a test can change them between
    // checks without registering the path again.
    server.Http().Get("/store/apps/details",
                      [this](const httplib::Request& req, httplib::Response& res) {
                        query = req.get_param_value("id") + "|" + req.get_param_value("hl");
                        res.status = status;
                        res.set_content(page, "text/html");
                      });
  }
  void TearDown() override {
    Network::SetEnabled(false);
    Platform::SetNetworkReachable(true);
    StoreSettings::SetCurrent({});
    AppInfo::ResetCurrent();
  }

  // Runs one check with the installed version given; counts what it invoked.
  std::pair<int, int> Check(const std::string& installed) {
    AppInfo app = AppInfo::FromBuild();
    app.version = installed;
    AppInfo::SetCurrent(app);
    HttpClient client;
    int updates = 0, same = 0;
    HttpRequestId id = APIUtils::CheckVesion(
        client, [&] { ++updates; }, [&] { ++same; });
    // An id of 0 means nothing was sent. Otherwise the wait has to come before the return, because
    // the callbacks hold references to the local counters.
    if (id != 0) testing_support::PollUntil(client, [&] { return client.Pending() == 0; });
    return {updates, same};
  }

  testing_support::LoopbackServer server;
  testing_support::TestNet net;
  std::string page;
  int status = 200;
  std::string query;
};

TEST_F(VersionCheckTest, ServedPagesDecideTheCallback) {
  struct Case {
    std::string installed, page;
    int status;
    std::pair<int, int> invoked;  // update callbacks, same-version deletions
  };
  // The fourth page has only 28 characters from the marker on, too few to be read. The last two
  // pages would offer an update, so only their status keeps the callbacks still.
  const Case cases[] = {
      {"2.3.1", Page("2.4.0"), 200, {1, 0}},
      {"2.3.1", Page("2.3.7"), 200, {0, 1}},
      {"2.3.1", "<html>nothing about it</html>", 200, {0, 0}},
      {"2.3.1", "<html>Current Version 2.4.0</html>", 200, {0, 0}},
      {"2.3.1", Page("2.4.0"), 500, {0, 0}},
      {"2.3.1", Page("2.4.0"), 404, {0, 0}},
  };
  for (const Case& c : cases) {
    page = c.page;
    status = c.status;
    EXPECT_EQ(Check(c.installed), c.invoked) << c.page << " " << c.status;
  }
  EXPECT_EQ(query, "com.tankbastion.game|en");
  EXPECT_TRUE(Log::Contains("Store URL : " +
                            server.Url("/store/apps/details?id=com.tankbastion.game&hl=en")));
}

TEST_F(VersionCheckTest, NothingStartsWithoutReachability) {
  page = Page("9.9");
  Platform::SetNetworkReachable(false);
  EXPECT_EQ(Check("2.3.1"), std::make_pair(0, 0));
  EXPECT_EQ(server.Hits(), 0);
}

TEST_F(VersionCheckTest, FailedRequestInvokesNothing) {
  StoreSettings settings = StoreSettings::Current();
  // The temporary server is destroyed at the end of this statement, so the request fails without
  // any HTTP status, unlike the 404 and 500 cases.
  settings.storeWebAddress = testing_support::SilentServer().Url("");  // closed port now
  StoreSettings::SetCurrent(settings);
  EXPECT_EQ(Check("2.3.1"), std::make_pair(0, 0));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "failed: "));
}

}  // namespace
}  // namespace tb
