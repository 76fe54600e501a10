/*
 * Shows one promoted game as a tile that downloads its picture, fits it to the slot, animates it
 * in and opens the game's link on a click. Init stores the values and starts the download;
 * OnPicture installs the result, makes the image a pointer target and calls PlayerAnimation, which
 * can also be run again from outside. _hasPicture keeps Start from hiding a tile whose picture is
 * already there.
 */
#include "game/store/more_game_item.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/while_alive.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/store/printable.h"
#include "game/store/web_pictures.h"

namespace tb {
namespace {

constexpr Color kHidden{0, 0, 0, 0};
constexpr Color kShown{1, 1, 1, 1};

// The tile's size for a picture: native, unless that overflows the slot, then the largest
// size of the same shape that fits.
Vector2 FitInto(Vector2 native, Vector2 slot) {
  // A zero side would divide by zero below, and a slot without a size sets no limit.
  if (native.x <= 0 || native.y <= 0 || slot.x <= 0 || slot.y <= 0) return native;
  if (native.x <= slot.x && native.y <= slot.y) return native;
  // The smaller ratio makes both sides fit: 400 × 200 in a 200 × 150 slot gives min(0.5, 0.75) =
  // 0.5, so 200 × 100.
  const float scale = std::min(slot.x / native.x, slot.y / native.y);
  return native * scale;
}

}  // namespace

MoreGameItem::MoreGameItem()
    : _client(std::make_unique<HttpClient>(WebPictures::RequestOptions())) {}

// The slot and _hasPicture are not copied: the copy measures its own slot in Awake and counts as
// having no picture until one is loaded for it.
MoreGameItem::MoreGameItem(const MoreGameItem& other)
    : Behaviour(other),
      _gameName(other._gameName),
      _gameLink(other._gameLink),
      _imgLink(other._imgLink),
      _client(std::make_unique<HttpClient>(WebPictures::RequestOptions())) {}

MoreGameItem::~MoreGameItem() = default;

UiImage* MoreGameItem::TileImage() const {
  return Owner().GetComponent<UiImage>();
}

bool MoreGameItem::Loading() const {
  return _client->Pending() > 0;
}

void MoreGameItem::Awake() {
  // Measured before OnPicture first changes the size; taken later, the slot would be the size of
  // the last picture.
  if (RectTransform* rect = Owner().GetComponent<RectTransform>()) _slot = rect->SizeDelta();
  if (UiImage* image = TileImage()) image->raycastTarget = _hasPicture;
}

void MoreGameItem::Start() {
  if (_hasPicture) return;
  if (UiImage* image = TileImage()) image->color = kHidden;
}

void MoreGameItem::Init(std::string name, std::string link, std::string imageAddress) {
  _gameName = std::move(name);
  _gameLink = std::move(link);
  _imgLink = std::move(imageAddress);
  LoadPicture();
}

void MoreGameItem::LoadPicture() {
  Log::Info("Moregame link: " + Printable(_imgLink));
  _client->GetPicture(_imgLink, WhileAlive(*this, &MoreGameItem::OnPicture));
}

void MoreGameItem::OnPicture(const HttpPictureResult& result) {
  if (!result.ok) {
    Log::Error("Moregame picture failed: " + Printable(_imgLink) + ": " + result.error);
    return;
  }
  UiImage* image = TileImage();
  if (!image) return;
  Picture picture = result.picture;
  picture.pivot = {0, 0};
  // The size is read before the picture is moved into the store.
  const Vector2 native{static_cast<float>(picture.width), static_cast<float>(picture.height)};
  if (!image->picture.empty() && image->picture.starts_with("web/")) {
    WebPictures::Remove(image->picture);
  }
  image->picture = WebPictures::Add(std::move(picture));
  image->raycastTarget = true;
  _hasPicture = true;
  if (RectTransform* rect = Owner().GetComponent<RectTransform>()) {
    rect->SetSizeDelta(FitInto(native, _slot));
  }
  PlayerAnimation();
}

void MoreGameItem::PlayerAnimation() {
  UiImage* image = TileImage();
  if (!image) return;
  GameObject& owner = Owner();
  // Tweens left from an earlier run would go on writing colour and scale against the new ones, so
  // they end before the start values are set.
  KillTweens(owner);
  image->color = kHidden;
  owner.SetLocalScale({kStartScale, kStartScale, 1});
  // The colour tween runs on after this call, so it reaches the image through a handle: once the
  // image is gone, reading gives kHidden and writing does nothing.
  Handle<UiImage> target(image);
  DoColor(
      owner, [target] { return target ? target->color : kHidden; },
      [target](Color c) {
        if (target) target->color = c;
      },
      kShown, kAnimationSeconds)
      .SetUnscaled();
  DoScale(owner, {1, 1, 1}, kAnimationSeconds).SetUnscaled();
}

void MoreGameItem::OnPointerClick(const PointerEventData& /*data*/) {
  // The link is empty until Init, and stays so if the feed gave an empty one.
  if (_gameLink.empty()) return;
  Platform::Opener().Open(_gameLink);
}

}  // namespace tb
