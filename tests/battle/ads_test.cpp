/*
 * Tests how advertisements are configured, chosen and shown around a battle. A typical test parses
 * a JSON text into an AdConfig, hands it to Advertisements::Setup, asks for an ad and finds the
 * resulting card or clip among the root objects of the surviving scene. It then runs frames, 60 to
 * a second, to get past a delay and reads what the callbacks recorded. Setup decides the providers
 * of one shared Advertisements instance, so it has to come before the request it is meant to
 * affect. Daily counts and turns are kept in the prefs, where the tests read them back or plant
 * odd values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/input/input_state.h"
#include "engine/log/log.h"
#include "engine/time/scene/timed_behaviour.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "game/ads/ad_config.h"
#include "game/ads/ad_keys.h"
#include "game/ads/ad_mediation.h"
#include "game/ads/ad_suspension.h"
#include "game/ads/advertisements.h"
#include "game/ads/sponsor_ads.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "tests/battle/battle_fixture.h"

namespace tb {
namespace {

using testing::BattleTest;

// Counts what the game behind an advertisement gets to do.
struct Clockwork : TimedBehaviour {
  // The three counters cover separate routes into game code: fixed steps, repeating invocations
  // and key reads. A pause could stop one and leave another running, so they are checked one by
  // one.
  int steps = 0;
  int ticks = 0;
  int keys = 0;
  void FixedUpdate() override { ++steps; }
  void Update() override {
    // Counts frames in which Space is seen as held, not calls of Update, so it stays 0 if the key
    // is kept from the game even while Update itself runs.
    if (Input::GetKey(Key::Space)) ++keys;
  }
  void Awake() override {
    InvokeRepeating("tick", 0.1f, 0.1f, [this] { ++ticks; });
  }
};

class AdsTest : public BattleTest {
 protected:
  AdConfig Config(std::string_view json) { return AdConfig::Parse(json); }
  Advertisements& Ads() { return Advertisements::Instance(); }
  // Falls back to the key's own default, so a counter that was not stored yet reads as the game
  // would read it.
  int Get(const PrefKey& key) { return _storage->Prefs().GetInt(key.name, key.defaultInt); }
  template <class T>
  T* Shown() {
    // Looks at components on the root objects themselves, not on their children, and returns the
    // first match or null. Callers that expect an ad must check for null before using it.
    for (GameObject* o : engine.SurvivingScene().RootObjects())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
};

TEST_F(AdsTest, TheConfigurationIsReadLenientlyAndBrokenTextTurnsAdsOff) {
  // Holds three kinds of damage at once: a number among the provider names, a text where daily_cap
  // needs a number, and a clip length of 500 that is refused as a value. Each bad entry is dropped
  // or replaced by its default, and the good ones around it still count.
  const AdConfig c = Config(
      R"({"enabled":true,"providers":["sponsor_card",3,"sponsor_clip"],)"
      R"("interstitial":{"every":3,"min_gap_seconds":45,"daily_cap":"many","close_delay_seconds":2.5},)"
      R"("rewarded":{"length_seconds":500},"banner":{"message":"hi"}})");
  EXPECT_TRUE(c.enabled);
  EXPECT_EQ(c.providers, (std::vector<std::string>{"sponsor_card", "sponsor_clip"}));
  EXPECT_EQ(c.interstitialEvery, 3);
  EXPECT_FLOAT_EQ(c.interstitialMinGap, 45);
  EXPECT_EQ(c.interstitialDailyCap, AdConfig{}.interstitialDailyCap);
  EXPECT_FLOAT_EQ(c.cardCloseDelay, 2.5f);
  EXPECT_FLOAT_EQ(c.clipLength, AdConfig{}.clipLength);
  EXPECT_EQ(c.bannerMessage, "hi");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"daily_cap\""));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"length_seconds\""));
  // The closing brace is missing, so the text cannot be parsed at all. The result is ads off, even
  // though the part that can be read says enabled is true.
  EXPECT_FALSE(Config("{\"enabled\":true").enabled);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "ads are off"));
}

// The desktop and the page have no ad network: the shipped set-up never interrupts a
// pause or the end of a battle, shows no banner strip, and offers the revival plainly.
TEST_F(AdsTest, TheShippedConfigurationHasNoNetworkAndShowsNothingButKeepsTheRevival) {
  // Read from the source tree because this fixture runs on a scratch assets folder, not on the
  // shipped one.
  auto text = testing::ReadText(std::filesystem::path(TB_SOURCE_DIR) / "assets/Data/AdConfig.json");
  ASSERT_FALSE(text.empty());
  // Empties the log so that the check for "ad config" errors below sees just what is logged from
  // here on.
  Log::Clear();
  Ads().Setup(Config(text));
  EXPECT_EQ(Ads().ProviderNames(), "null");
  EXPECT_FALSE(Ads().HasNetwork());
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "ad config"));

  ManagerController* c = OpenBattleScene(1280, 720);
  ASSERT_NE(c, nullptr);
  // The limit of 400 frames, about 6.7 seconds, turns a battle that never begins into a failed
  // assertion instead of an endless loop.
  for (int i = 0; i < 400 && c->GameState != ManagerController::kRunning; ++i) Frames(1);
  ASSERT_EQ(c->GameState, ManagerController::kRunning);
  GamePopup* popup = c->GamePopup.Get();
  GameObject* pauseButton = c->GamePopup->Owner().Parent()->FindChild("ButtonPause");
  ASSERT_NE(pauseButton, nullptr);
  // The old set-up showed its card on every second request.
  for (int pause = 0; pause < 4; ++pause) {
    c->ButtonPauseClick(*pauseButton);
    Frames(2);
    EXPECT_EQ(Shown<SponsorCard>(), nullptr) << "pause " << pause;
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(popup->CurrentPopup.Get(), popup->PausePopup.Get());
    popup->OnButtonResumeClick();
    // Lets the game run on for 60 frames between pauses, so each round starts from a resumed
    // battle.
    Seconds(1);
  }
  EXPECT_TRUE(GamePopup::RevivalOffered());
  c->LevelComplete();
  // The win popup waits for kVictoryDelay after LevelComplete; the extra half second keeps the
  // check clear of the exact frame.
  Seconds(ManagerController::kVictoryDelay + 0.5f);
  EXPECT_EQ(Shown<SponsorCard>(), nullptr);
  EXPECT_EQ(popup->CurrentPopup.Get(), popup->WinPopup.Get());
  EXPECT_FALSE(Ads().Mediation().BannerShown()) << "asked for at the end, and none is there";
}

TEST_F(AdsTest, ProvidersComeFromTheFileUnlessTheRunNamesThem) {
  const AdConfig on = Config(R"({"enabled":true,"providers":["sponsor_card","nonsense"]})");
  Ads().Setup(on);
  EXPECT_EQ(Ads().ProviderNames(), "sponsor_card");
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no provider named \"nonsense\""));
  // The second argument names the providers for this run and wins over the list in the
  // configuration.
  Ads().Setup(on, "null");
  EXPECT_EQ(Ads().ProviderNames(), "null");
  const AdConfig off = Config(R"({"enabled":false,"providers":["sponsor_card"]})");
  Ads().Setup(off);
  EXPECT_EQ(Ads().ProviderNames(), "null");
  // The run's list wins even over enabled being false. It is split at the commas and trimmed, so
  // the space after the comma is gone from the reported names.
  Ads().Setup(off, "sponsor_clip, sponsor_card");
  EXPECT_EQ(Ads().ProviderNames(), "sponsor_clip,sponsor_card");
}

TEST_F(AdsTest, TheNullProviderClosesAtOnceAndHasNoVideo) {
  int closed = 0;
  // There is no Setup here, so the test needs the instance to start out with the null provider. No
  // frame runs before the check, which means the action has to be called before ShowInterstitial
  // returns.
  Ads().ShowInterstitial([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Ads().IsRewardVideoAvailable());
  std::vector<bool> results;
  // A caller waiting for the reward still gets its answer, false, when there is no video. Without
  // it the game would wait for a callback that does not come.
  Ads().ShowRewardedVideo([&](bool watched) { results.push_back(watched); });
  EXPECT_EQ(results, std::vector<bool>{false});
  Ads().ShowBanner(AdPosition::Bot, BannerType::SmartBanner, 2);
  Ads().HideBanner();
  Frames(5);
  EXPECT_EQ(closed, 1);
}

// A provider that answers twice, as a faulty network might.
struct Stutter : AdProvider {
  std::string_view Name() const override { return "stutter"; }
  // Must be true, or the mediation would have no reason to pick this provider.
  bool HasInterstitial() const override { return true; }
  void ShowInterstitial(std::function<void()> done) override {
    done();
    done();
  }
};

TEST_F(AdsTest, AnInterstitialsActionRunsExactlyOnce) {
  std::vector<std::unique_ptr<AdProvider>> list;
  list.push_back(std::make_unique<Stutter>());
  // Built directly, so the faulty provider needs no name in a configuration. The "completed twice"
  // line can appear only if the provider was reached, so the very first request must be due under
  // the default AdConfig.
  AdMediation mediation(AdConfig{}, std::move(list));
  int closed = 0;
  mediation.ShowInterstitial([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "completed twice"));

  Ads().Setup(Config(
      R"({"enabled":true,"providers":["sponsor_card"],"interstitial":{"close_delay_seconds":1}})"));
  Ads().ShowInterstitial([&] { ++closed; });
  SponsorCard* card = Shown<SponsorCard>();
  ASSERT_NE(card, nullptr);
  // Goes past the close delay of 1 second, since a Close before it is ignored and would not test
  // the double call.
  Seconds(1.1f);
  card->Close();
  // No frame runs between the two calls, so the second one hits a card that has just closed. The
  // count goes from 1 to 2, not to 3.
  card->Close();
  Frames(2);
  EXPECT_EQ(closed, 2);
}

TEST_F(AdsTest, TheGameStandsStillBehindASponsorCardUntilItIsClosed) {
  GameObject& game = engine.CreateObject("Game");
  Clockwork& clock = game.AddComponent<Clockwork>();
  // Lets the clock run for half a second first, so there is a moving game to stop.
  Frames(30);
  Ads().Setup(Config(
      R"({"enabled":true,"providers":["sponsor_card"],"interstitial":{"close_delay_seconds":2}})"));
  // Both start at values the test does not accept, so a callback that never ran cannot pass by
  // accident.
  float scaleSeen = -1;
  bool suspendedSeen = true;
  int closed = 0;
  Ads().ShowInterstitial([&] {
    ++closed;
    scaleSeen = Time::TimeScale();
    suspendedSeen = AdSuspension::Active();
  });
  EXPECT_EQ(closed, 0);
  SponsorCard* card = Shown<SponsorCard>();
  ASSERT_NE(card, nullptr);
  const int steps = clock.steps;
  const int ticks = clock.ticks;
  const float gameTime = Time::GameTime();
  // The key is pressed and not released, so it would stay visible to the game for the whole life
  // of the card.
  engine.GetInput().QueueKey(Key::Space, true);
  // 1.9 seconds are 114 frames, just short of the delay of 2 seconds. The 12 frames further down
  // bring it to 126, or 2.1 seconds.
  Seconds(1.9f);
  card->Close();
  EXPECT_FALSE(card->CanClose()) << "the close button waits on unscaled time";
  EXPECT_FALSE(card->closeButton->ActiveSelf());
  Seconds(0.2f);
  EXPECT_TRUE(card->closeButton->ActiveSelf());
  EXPECT_EQ(clock.steps, steps);
  EXPECT_EQ(clock.ticks, ticks);
  EXPECT_EQ(clock.keys, 0) << "keys go to the card only";
  EXPECT_FLOAT_EQ(Time::GameTime(), gameTime);
  // Runs the callback before it returns, after the time scale has been restored and the suspension
  // lifted.
  card->Close();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(scaleSeen, 1) << "the game is back before the action runs";
  EXPECT_FALSE(suspendedSeen);
  Frames(10);
  EXPECT_GT(clock.steps, steps);
  EXPECT_EQ(Shown<SponsorCard>(), nullptr);
}

TEST_F(AdsTest, ASponsorClipRewardsOnlyAWatchToTheEnd) {
  GameObject& game = engine.CreateObject("Game");
  Clockwork& clock = game.AddComponent<Clockwork>();
  Ads().Setup(
      Config(R"({"enabled":true,"providers":["sponsor_clip"],"rewarded":{"length_seconds":3}})"));
  ASSERT_TRUE(Ads().IsRewardVideoAvailable());
  std::vector<bool> results;
  Ads().ShowRewardedVideo([&](bool watched) { results.push_back(watched); });
  EXPECT_FALSE(Ads().IsRewardVideoAvailable()) << "one at a time";
  const int steps = clock.steps;
  // 174 frames of a clip of 3 seconds, so no result may be there yet. The next 12 frames reach 3.1
  // seconds and the clip ends by itself with true.
  Seconds(2.9f);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(clock.steps, steps);
  Seconds(0.2f);
  EXPECT_EQ(results, std::vector<bool>{true});
  // A scale other than 1 shows that the clip gives back the value it found instead of simply
  // setting 1.
  Time::SetTimeScale(0);
  Ads().ShowRewardedVideo([&](bool watched) { results.push_back(watched); });
  // Half a second into a clip of 3 seconds, so this Close cuts it short and reports false.
  Frames(30);
  Shown<SponsorClip>()->Close();
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(Time::TimeScale(), 0) << "the scale the game had is given back";
  // Both clips count towards the day, also the one that was not watched to the end.
  EXPECT_EQ(Get(AdKeys::RewardedToday), 2);
}

TEST_F(AdsTest, InterstitialsKeepTheirTurnGapAndDailyCap) {
  int day = 100;
  Ads().Setup(Config(
      R"({"enabled":true,"providers":["sponsor_card"],)"
      R"("interstitial":{"every":2,"min_gap_seconds":30,"daily_cap":2,"close_delay_seconds":0}})"));
  // The lambda reads the local variable by reference, so assigning to day moves the calendar
  // without waiting.
  Ads().Mediation().SetDayClock([&] { return day; });
  int closed = 0;
  // Makes one request and tells whether a card came up. A shown card is closed and given a frame
  // to go, so the next search cannot find the old one.
  auto request = [&] {
    Ads().ShowInterstitial([&] { ++closed; });
    SponsorCard* card = Shown<SponsorCard>();
    if (!card) return false;
    Frames(2);
    card->Close();
    Frames(1);
    return true;
  };
  // Refused requests count towards the turn too. With every set to 2 the even requests are due: 2
  // is shown, 4 falls within the 30 seconds, 6 is shown, 8 meets the cap of 2, and 10 is shown on
  // the new day.
  EXPECT_FALSE(request()) << "first request: not its turn";
  EXPECT_TRUE(request());
  EXPECT_FALSE(request());
  EXPECT_FALSE(request()) << "its turn, but too soon after the last";
  Seconds(31);
  EXPECT_FALSE(request());
  EXPECT_TRUE(request());
  Seconds(31);
  EXPECT_FALSE(request());
  EXPECT_FALSE(request()) << "two today already";
  day = 101;
  EXPECT_FALSE(request());
  EXPECT_TRUE(request()) << "a new day";
  // All ten actions ran, though just three requests showed a card: a skipped interstitial must
  // still let the game go on.
  EXPECT_EQ(closed, 10);
  EXPECT_EQ(Get(AdKeys::InterstitialRequests), 10);
  EXPECT_EQ(Get(AdKeys::InterstitialsToday), 1);
  EXPECT_EQ(Get(AdKeys::CounterDay), 101);
}

// Edited or very old counters: a full one stays full instead of wrapping to a negative
// count, and a negative one counts from 0.
TEST_F(AdsTest, StoredCountersSaturateAndNeverGoNegative) {
  constexpr int kMax = std::numeric_limits<int>::max();
  Ads().Setup(Config(
      R"({"enabled":true,"providers":["sponsor_card"],)"
      R"("interstitial":{"every":1,"min_gap_seconds":0,"daily_cap":5,"close_delay_seconds":0}})"));
  Ads().Mediation().SetDayClock([] { return 7; });
  // The stored day equals the clock's day, so the counters are not reset as on a new day and the
  // odd values below really are used.
  _storage->Prefs().SetInt(AdKeys::CounterDay.name, 7);
  _storage->Prefs().SetInt(AdKeys::InterstitialRequests.name, kMax);
  // Taken as 0, which is under the cap of 5, so the card is shown and the count becomes 1 instead
  // of -39.
  _storage->Prefs().SetInt(AdKeys::InterstitialsToday.name, -40);
  Ads().ShowInterstitial([] {});
  ASSERT_NE(Shown<SponsorCard>(), nullptr) << "a negative count is no count";
  Shown<SponsorCard>()->Close();
  Frames(1);
  EXPECT_EQ(Get(AdKeys::InterstitialRequests), kMax);
  EXPECT_EQ(Get(AdKeys::InterstitialsToday), 1);

  _storage->Prefs().SetInt(AdKeys::InterstitialsToday.name, kMax);
  bool skipped = false;
  Ads().ShowInterstitial([&] { skipped = true; });
  EXPECT_TRUE(skipped) << "a full count is over any cap";
  EXPECT_EQ(Get(AdKeys::InterstitialsToday), kMax);
}

TEST_F(AdsTest, TheHouseBannerIsAStripShownAndHiddenAsAsked) {
  Ads().Setup(Config(
      R"({"enabled":true,"providers":["house_banner"],"banner":{"message":"Hold the line"}})"));
  auto banners = [&] {
    int n = 0;
    // Skips strips already marked for removal, which may still be listed as root objects.
    for (GameObject* o : engine.SurvivingScene().RootObjects())
      if (o->Name() == "HouseBanner" && !o->Marked()) ++n;
    return n;
  };
  Ads().ShowBanner(AdPosition::Bot, BannerType::SmartBanner, 2);
  // Asking again while the strip is up must not add a second one.
  Ads().ShowBanner(AdPosition::Bot, BannerType::SmartBanner, 2);
  EXPECT_EQ(banners(), 1);
  Ads().HideBanner();
  Frames(1);
  EXPECT_EQ(banners(), 0);
  int closed = 0;
  Ads().ShowInterstitial([&] { ++closed; });
  EXPECT_EQ(closed, 1) << "a banner-only set-up shows no interstitial";
}

}  // namespace
}  // namespace tb
