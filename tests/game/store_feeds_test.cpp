/*
 * Runs the parsers of two promotional game lists, one XML and one JSON, on generated and literal
 * feeds. The generators number their items, so a check on one link or picture tells which item
 * landed in which place. The parser tests hand a string straight over and read the flag, entries
 * and error text that come back. The last test first sends feeds through a loopback HTTP server
 * and a client with a size cap, so a bad status or an oversized body is stopped before any
 * parsing.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/net/network.h"
#include "game/store/more_game2_feed.h"
#include "game/store/more_game_feed.h"
#include "tests/support/loopback_server.h"

namespace tb {
namespace {

// Items count from 0, so item 1 is "Game 1" with links ending in g1 and g1.png. Zero items still
// give an empty list element, which the parser reports differently from a missing list.
std::string XmlFeed(int items) {
  std::string xml = "<?xml version=\"1.0\"?><root><games>";
  for (int i = 0; i < items; ++i) {
    std::string n = std::to_string(i);
    xml += "<item><game>Game " + n + "</game><link>https://promo.invalid/g" + n +
           "</link><image>https://promo.invalid/g" + n + ".png</image></item>";
  }
  return xml + "</games></root>";
}

std::string JsonFeed(int items) {
  std::string json = R"({"status":1,"data":{"page":1,"list_advertise":[)";
  for (int i = 0; i < items; ++i) {
    std::string n = std::to_string(i);
    // JSON allows no comma after the last element, so one goes before each item but the first.
    if (i) json += ",";
    json += R"({"id":)" + n + R"(,"link_advertise":"https://promo.invalid/a)" + n +
            R"(","image_advertise":"https://promo.invalid/a)" + n + R"(.jpg"})";
  }
  return json + "]}}";
}

TEST(MoreGameFeed, FiveItemsFillBothTilesFromTheFirstTwo) {
  MoreGameFeed feed = ParseMoreGameFeed(XmlFeed(5));
  EXPECT_TRUE(feed.complete);
  EXPECT_TRUE(feed.error.empty());
  ASSERT_EQ(feed.entries.size(), 2u);
  EXPECT_EQ(feed.entries[0].gameName, "Game 0");
  EXPECT_EQ(feed.entries[1].gameLink, "https://promo.invalid/g1");
  EXPECT_EQ(feed.entries[1].imgLink, "https://promo.invalid/g1.png");
}

// Entries read before the gap are kept although the feed counts as incomplete. In the fourth case
// item 0 is whole and item 1 has no image, so one entry remains and the error names index 1.
TEST(MoreGameFeed, ShortOrBrokenFeedsFillUpToTheGap) {
  struct Case {
    std::string xml;
    size_t entries;
    std::string error;
  };
  const Case cases[] = {
      {XmlFeed(1), 1, "1 items, fewer than 2"},
      {XmlFeed(0), 0, "0 items"},
      {"<root/>", 0, "no list"},
      {"<root><games><item><game>a</game><link>l</link><image>i</image></item>"
       "<item><game>b</game><link>l</link></item></games></root>",
       1, "item 1 lacks"},
      {"<root><games><item>", 0, "not XML"},
      {"", 0, "not XML"},
      {"{\"data\":1}", 0, "not XML"},
  };
  for (const Case& c : cases) {
    MoreGameFeed feed = ParseMoreGameFeed(c.xml);
    EXPECT_FALSE(feed.complete) << c.xml;
    EXPECT_EQ(feed.entries.size(), c.entries) << c.xml;
    EXPECT_NE(feed.error.find(c.error), std::string::npos) << c.xml << ": " << feed.error;
  }
}

// Were the entities expanded, &b; would become eight copies of ten letters, 80 in all, and deeper
// nesting would multiply that again.
TEST(MoreGameFeed, InnerTextAcrossMarkupAndNoEntityExpansion) {
  // The list is the first element under the root, whatever comes before it; the root's
  // own name does not matter.
  std::string xml =
      "<!DOCTYPE r [<!ENTITY a \"AAAAAAAAAA\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
      "<anything><!-- promo --><list>"
      "<item><game>Big <b>Tank</b>s <![CDATA[<War>]]></game>"
      "<link>\n  https://promo.invalid/?a=1&amp;b=2\n</link><image> https://i/x.png </image></item>"
      "<item><game>&b;</game><link>https://x/</link><image>https://x/i.jpg</image></item>"
      "</list></anything>";
  MoreGameFeed feed = ParseMoreGameFeed(xml);
  ASSERT_TRUE(feed.complete) << feed.error;
  EXPECT_EQ(feed.entries[0].gameName, "Big Tanks <War>");
  // The predefined &amp; is decoded all the same, and the line breaks and blanks around the
  // address are trimmed.
  EXPECT_EQ(feed.entries[0].gameLink, "https://promo.invalid/?a=1&b=2");
  EXPECT_EQ(feed.entries[0].imgLink, "https://i/x.png");
  EXPECT_EQ(feed.entries[1].gameName, "&b;");  // declared entities stay unexpanded
}

TEST(MoreGame2Feed, TakesTheFirstThreePicturesByPosition) {
  MoreGame2Feed five = ParseMoreGame2Feed(JsonFeed(5));
  ASSERT_TRUE(five.ok);
  // listSize gives the length of the whole list while entries stops at three: 5 and 3 here, 1 and
  // 1 below.
  EXPECT_EQ(five.listSize, 5u);
  ASSERT_EQ(five.entries.size(), 3u);
  EXPECT_EQ(five.entries[2].link, "https://promo.invalid/a2");
  EXPECT_EQ(five.entries[2].image, "https://promo.invalid/a2.jpg");

  MoreGame2Feed one = ParseMoreGame2Feed(JsonFeed(1));
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(one.listSize, 1u);
  ASSERT_EQ(one.entries.size(), 1u);
  EXPECT_EQ(one.entries[0].link, "https://promo.invalid/a0");

  // Odd elements give empty pictures in their places, not a failure.
  MoreGame2Feed odd = ParseMoreGame2Feed(
      R"({"data":{"list_advertise":[7,{"link_advertise":5,"image_advertise":"https://i/1"},{}]}})");
  ASSERT_TRUE(odd.ok);
  ASSERT_EQ(odd.entries.size(), 3u);
  EXPECT_EQ(odd.entries[0].link, "");
  EXPECT_EQ(odd.entries[1].link, "");
  EXPECT_EQ(odd.entries[1].image, "https://i/1");
}

// Valid JSON fails too when data or the list is absent or of the wrong type, unlike the odd list
// elements above, which only leave blanks.
TEST(MoreGame2Feed, MalformedFeedsAreErrors) {
  for (const char* json : {"", "{", "[]", "{\"data\":[]}", "{\"data\":{}}",
                           "{\"data\":{\"list_advertise\":{}}}", "<xml/>"}) {
    MoreGame2Feed feed = ParseMoreGame2Feed(json);
    EXPECT_FALSE(feed.ok) << json;
    EXPECT_TRUE(feed.entries.empty()) << json;
    EXPECT_FALSE(feed.error.empty()) << json;
  }
}

TEST(PromoFeeds, ServedFeedsParseAndBadBodiesEndQuietly) {
  Log::SetEcho(false);
  Network::SetEnabled(true);
  testing_support::LoopbackServer server;
  testing_support::TestNet net;
  auto serve = [&](const std::string& path, std::string body, int status = 200) {
    // The handler runs after serve has returned, so it holds copies of the body and status, not
    // references.
    server.Http().Get(path, [body, status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "text/plain");
    });
  };
  serve("/service/share/5", XmlFeed(5));
  serve("/service/share/1", XmlFeed(1));
  serve("/list5", JsonFeed(5));
  serve("/broken", "{\"data\":{\"list_advertise\":[");
  serve("/error", JsonFeed(5), 500);
  serve("/huge", XmlFeed(5000));
  HttpOptions options;
  // Each XML item takes more than 100 bytes, so 5000 of them pass 500,000 and break this
  // 65,536-byte cap, while five stay far below it.
  options.maxBodyBytes = 64 * 1024;
  HttpClient client(options);

  auto text = [&](const std::string& path) {
    return testing_support::FetchText(client, server.Url(path));
  };
  EXPECT_TRUE(ParseMoreGameFeed(text("/service/share/5").text).complete);
  MoreGameFeed one = ParseMoreGameFeed(text("/service/share/1").text);
  EXPECT_FALSE(one.complete);
  EXPECT_EQ(one.entries.size(), 1u);
  EXPECT_EQ(ParseMoreGame2Feed(text("/list5").text).entries.size(), 3u);
  EXPECT_FALSE(ParseMoreGame2Feed(text("/broken").text).ok);
  // The 500 answer carries a feed that would parse, so the status alone makes it fail, and its
  // text stays empty.
  HttpTextResult error = text("/error");
  EXPECT_FALSE(error.ok);
  EXPECT_TRUE(error.text.empty());
  HttpTextResult huge = text("/huge");
  EXPECT_FALSE(huge.ok);
  EXPECT_NE(huge.error.find("body larger than"), std::string::npos);
  Network::SetEnabled(false);
}

}  // namespace
}  // namespace tb
