/*
 * Draws the game's own advertisements on canvases of their own: a card as interstitial, a clip as
 * rewarded video and a strip as banner. A full-screen provider builds its canvas, adds a component
 * that keeps the time, and begins the suspension. The component ends that suspension once, whether
 * it finishes or is destroyed first, with _finished as the guard. On finishing it also destroys
 * the canvas and then runs the completion. The strip has no component and suspends nothing.
 */
#include "game/ads/sponsor_ads.h"

#include <cmath>

#include "art/art_names.h"
#include "engine/core/while_alive.h"
#include "engine/frame/engine.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_basics.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_image.h"
#include "game/ads/ad_config.h"
#include "game/ads/ad_suspension.h"
#include "game/screen/canvas_follow_device.h"

namespace tb {
namespace {

// Above every canvas of the game.
constexpr int kFullScreenOrder = 30000;
// Below the full-screen order, so a card or clip covers the strip.
constexpr int kBannerOrder = 29000;
constexpr Color kBackdrop{0.04f, 0.05f, 0.07f, 0.96f};
constexpr Color kGold{1.0f, 0.84f, 0.3f, 1};
constexpr float kBannerHeight = 56;
constexpr float kBarWidth = 640;

// The canvas is kept across scene loads, so a load cannot take an advertisement away before it has
// finished.
GameObject& MakeOverlay(const char* name, int order) {
  Canvas& canvas = CreateFittedCanvas(name, order);
  GameObject& root = canvas.Owner();
  Engine::Current().DontDestroyOnLoad(root);
  return root;
}

// Copies what it needs from the configuration, so it keeps no reference to it; empty texts fall
// back to built-in ones.
class SponsorCardProvider : public AdProvider {
 public:
  explicit SponsorCardProvider(const AdConfig& config)
      : _delay(config.cardCloseDelay),
        _title(config.cardTitle.empty() ? "A WORD FROM OUR SPONSOR" : config.cardTitle),
        _message(config.cardMessage.empty() ? "Tank Bastion: 99 levels to hold."
                                            : config.cardMessage) {}
  std::string_view Name() const override { return "sponsor_card"; }
  bool HasInterstitial() const override { return true; }
  // Nothing in this class resets _shown, so the answer turns false only once the handle no longer
  // finds the destroyed canvas.
  bool IsShowing() const override { return static_cast<bool>(_shown); }

  void ShowInterstitial(std::function<void()> onClosed) override {
    GameObject& root = MakeOverlay("SponsorCard", kFullScreenOrder);
    ui::AddImage(root, "Backdrop", ui::Fill(), "", kBackdrop);
    UiImage& panel =
        ui::AddImage(root, "Panel", ui::At({0.5f, 0.5f}, {0, 0}, {760, 440}), art::kPopupPanel);
    ui::AddText(panel.Owner(), "Title", ui::At({0.5f, 1}, {0, -70}, {680, 60}), _title, 36, kGold);
    ui::AddText(panel.Owner(), "Message", ui::At({0.5f, 0.5f}, {0, -20}, {680, 200}), _message, 28);
    SponsorCard& card = root.AddComponent<SponsorCard>();
    card.closeDelay = _delay;
    card.onClosed = std::move(onClosed);
    Button& close =
        ui::AddButton(root, "Close", ui::At({1, 1}, {-72, -72}, {80, 80}), art::kButtonClose,
                      WhileAlive(card, [](SponsorCard& c, GameObject&) { c.Close(); }));
    // Hidden until SponsorCard::Update finds that closeDelay has passed and switches it on through
    // closeButton.
    close.Owner().SetActive(false);
    card.closeButton = &close.Owner();
    _shown = &root;
    // Paired with the single End made by SponsorCard, in Finish or in OnDestroy.
    AdSuspension::Begin();
  }

 private:
  float _delay;
  std::string _title;
  std::string _message;
  Handle<GameObject> _shown;
};

// Works as the card does, but its close button is there from the start and leaving early reports
// false.
class SponsorClipProvider : public AdProvider {
 public:
  explicit SponsorClipProvider(const AdConfig& config)
      : _length(config.clipLength),
        _message(config.clipMessage.empty() ? "Watch to the end to go on fighting."
                                            : config.clipMessage) {}
  std::string_view Name() const override { return "sponsor_clip"; }
  bool HasRewardedVideo() const override { return true; }
  bool IsShowing() const override { return static_cast<bool>(_shown); }

  void ShowRewardedVideo(std::function<void(bool)> onDone) override {
    GameObject& root = MakeOverlay("SponsorClip", kFullScreenOrder);
    ui::AddImage(root, "Backdrop", ui::Fill(), "", kBackdrop);
    ui::AddText(root, "Message", ui::At({0.5f, 0.5f}, {0, 150}, {900, 60}), _message, 32, kGold);
    Text& countdown =
        ui::AddText(root, "Countdown", ui::At({0.5f, 0.5f}, {0, 10}, {300, 160}), "", 120);
    ui::AddImage(root, "Track", ui::At({0.5f, 0.5f}, {0, -130}, {kBarWidth, 20}), "",
                 {0.2f, 0.2f, 0.25f, 1});
    // The pivot at the left edge makes the bar grow rightwards only. It starts at x = -320 with no
    // width, and at 640 it covers the centred track exactly.
    UiImage& bar = ui::AddImage(
        root, "Bar", ui::At({0.5f, 0.5f}, {-kBarWidth / 2, -130}, {0, 20}, {0, 0.5f}), "", kGold);
    SponsorClip& clip = root.AddComponent<SponsorClip>();
    clip.length = _length;
    clip.countdown = &countdown;
    clip.progress = bar.Owner().GetComponent<RectTransform>();
    clip.progressWidth = kBarWidth;
    clip.onDone = std::move(onDone);
    ui::AddButton(root, "Close", ui::At({1, 1}, {-72, -72}, {80, 80}), art::kButtonClose,
                  WhileAlive(clip, [](SponsorClip& c, GameObject&) { c.Close(); }));
    _shown = &root;
    AdSuspension::Begin();
  }

 private:
  float _length;
  std::string _message;
  Handle<GameObject> _shown;
};

// A strip along the bottom of the screen with a message of the house.
class HouseBannerProvider : public AdProvider {
 public:
  explicit HouseBannerProvider(const AdConfig& config)
      : _message(config.bannerMessage.empty() ? "Tank Bastion - hold the line!"
                                              : config.bannerMessage) {}
  // The strip outlives scene loads, so it has to go with its provider when a new set-up replaces
  // the core.
  ~HouseBannerProvider() override { HideBanner(); }
  std::string_view Name() const override { return "house_banner"; }
  bool HasBanner() const override { return true; }

  void ShowBanner(AdPosition position, BannerType /*type*/) override {
    // A strip already up stays where it is, even if another position is asked for.
    if (_shown) return;
    GameObject& root = MakeOverlay("HouseBanner", kBannerOrder);
    // Used as both anchor and pivot, so the strip lies inside the screen at either edge: 0 is the
    // bottom, 1 the top.
    const float y = position == AdPosition::Bot ? 0.f : 1.f;
    UiImage& strip =
        ui::AddImage(root, "Strip", ui::At({0.5f, y}, {0, 0}, {0, kBannerHeight}, {0.5f, y}), "",
                     {0.1f, 0.12f, 0.16f, 0.92f});
    RectTransform* rect = strip.Owner().GetComponent<RectTransform>();
    // Anchored to both sides, the strip spans the canvas, which is why its own width was given as
    // 0.
    rect->SetAnchors({0, y}, {1, y});
    strip.raycastTarget = false;
    ui::AddText(strip.Owner(), "Message", ui::Fill(4), _message, 24, kGold);
    _shown = &root;
  }
  void HideBanner() override {
    // The provider may be destroyed when no engine is left; then only the handle is cleared.
    if (Engine::CurrentOrNull()) {
      if (GameObject* o = _shown.Get()) Destroy(*o);
    }
    _shown.Reset();
  }

 private:
  std::string _message;
  Handle<GameObject> _shown;
};

}  // namespace

// ---- the card ----

void SponsorCard::Awake() {
  _elapsed = 0;
}

// Counts unscaled time, because the suspension holds the time scale at 0 and scaled time would
// never reach closeDelay.
void SponsorCard::Update() {
  _elapsed += Time::UnscaledDeltaTime();
  if (!_closable && _elapsed >= closeDelay) {
    _closable = true;
    if (GameObject* button = closeButton.Get()) button->SetActive(true);
  }
}

// A press before the delay has passed is ignored.
void SponsorCard::Close() {
  if (_closable) Finish();
}

// The order matters. _finished is set first so that OnDestroy does not call End a second time,
// which could release another advertisement's hold. End comes before the action, so this card's
// hold is gone when the game's code runs. The action is moved to a local, so it does not depend on
// the component and may itself open another advertisement.
void SponsorCard::Finish() {
  if (_finished) return;
  _finished = true;
  AdSuspension::End();
  Destroy(Owner());
  auto action = std::move(onClosed);
  onClosed = nullptr;
  if (action) action();
}

void SponsorCard::OnDestroy() {
  // Gone without being closed (the run is ending): give the game its time back.
  if (!_finished) {
    _finished = true;
    AdSuspension::End();
  }
}

// ---- the clip ----

void SponsorClip::Awake() {
  _elapsed = 0;
  Show();
}

// Show runs before Finish, so the display reaches 0 and a full bar by the time the clip ends as
// watched.
void SponsorClip::Update() {
  _elapsed += Time::UnscaledDeltaTime();
  Show();
  if (_elapsed >= length) Finish(true);
}

// With length 10 and 2.5 seconds gone, 7.5 remain and the text reads 8, while the bar is 640 *
// 0.25 = 160 wide. Rounding up keeps 0 off the screen until the time is over. A length of 0 or
// less gives a full bar and avoids the division.
void SponsorClip::Show() {
  const float remaining = std::max(0.f, length - _elapsed);
  if (Text* text = countdown.Get())
    text->text = std::to_string(static_cast<int>(std::ceil(remaining)));
  if (RectTransform* bar = progress.Get()) {
    const float done = length > 0 ? std::min(1.f, _elapsed / length) : 1.f;
    bar->SetSizeDelta({progressWidth * done, bar->SizeDelta().y});
  }
}

void SponsorClip::Close() {
  Finish(false);
}

// The first caller decides the result: after Update has reported true, a late press on Close
// changes nothing, and the reverse holds too. The steps keep the same order as in
// SponsorCard::Finish.
void SponsorClip::Finish(bool watched) {
  if (_finished) return;
  _finished = true;
  AdSuspension::End();
  Destroy(Owner());
  auto action = std::move(onDone);
  onDone = nullptr;
  if (action) action(watched);
}

// Balances Begin when the clip goes without Finish; no result is reported on this path.
void SponsorClip::OnDestroy() {
  if (!_finished) {
    _finished = true;
    AdSuspension::End();
  }
}

// Each name here equals the Name() of the class it makes, so the output of ProviderNames can be
// passed to Setup again. Null tells MakeProvider that the name is unknown.
std::unique_ptr<AdProvider> MakeSponsorProvider(const std::string& name, const AdConfig& config) {
  if (name == "sponsor_card") return std::make_unique<SponsorCardProvider>(config);
  if (name == "sponsor_clip") return std::make_unique<SponsorClipProvider>(config);
  if (name == "house_banner") return std::make_unique<HouseBannerProvider>(config);
  return nullptr;
}

}  // namespace tb
