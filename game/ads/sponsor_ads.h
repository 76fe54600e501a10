#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/ads/ad_provider.h"

namespace tb {

struct AdConfig;
class Text;
class RectTransform;

// The game's own advertisements, drawn in the interface on a canvas above everything
// else. While one is up the game behind it is suspended (AdSuspension); its own timing
// runs on unscaled time, since it also shows while the time scale is 0. Its completion
// runs once, after the game has come back, when it closes — or when its object goes
// away some other way.

// A full-screen card whose close button appears after a delay.
class SponsorCard : public Behaviour {
 public:
  float closeDelay = 2;
  Handle<GameObject> closeButton;
  std::function<void()> onClosed;

  bool CanClose() const { return _closable; }
  // Bound to the close button; nothing happens before the button has appeared.
  void Close();

  void VisitRefs(RefVisitor& v) override { v(closeButton); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Finish();
  float _elapsed = 0;
  bool _closable = false;
  bool _finished = false;
};

// A full-screen countdown: watched to the end it reports true, closed early false.
class SponsorClip : public Behaviour {
 public:
  float length = 10;
  Handle<Text> countdown;
  Handle<RectTransform> progress;  // a bar that fills as the clip runs
  float progressWidth = 0;
  std::function<void(bool)> onDone;

  // Bound to the close button.
  void Close();

  void VisitRefs(RefVisitor& v) override {
    v(countdown);
    v(progress);
  }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Finish(bool watched);
  void Show();
  float _elapsed = 0;
  bool _finished = false;
};

// "sponsor_card", "sponsor_clip" or "house_banner", or null for any other name.
std::unique_ptr<AdProvider> MakeSponsorProvider(const std::string& name, const AdConfig& config);

}  // namespace tb
