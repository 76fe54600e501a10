/*
 * Fills a panel of tappable pictures from a feed requested when the panel is enabled. OnEnable
 * starts the load and connects the buttons; OnFeed stores the links and asks for the pictures, and
 * LoadImage puts each one on its image when it arrives. Links, images and buttons are matched by
 * position alone, so their order must agree.
 */
#include "game/store/more_game2.h"

#include "engine/core/game_object.h"
#include "engine/core/while_alive.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "engine/ui/ui_image.h"
#include "game/progress/prefs.h"
#include "game/store/more_game2_feed.h"
#include "game/store/printable.h"
#include "game/store/store_settings.h"
#include "game/store/web_pictures.h"

namespace tb {

// The feed and the pictures need different request options, hence two clients; Loading counts the
// requests of both.
MoreGame2::MoreGame2()
    : _client(std::make_unique<HttpClient>(FeedRequestOptions())),
      _pictures(std::make_unique<HttpClient>(WebPictures::RequestOptions())) {}

// The two flags are not copied, so the copy loads the feed and connects its buttons for itself.
MoreGame2::MoreGame2(const MoreGame2& other)
    : Behaviour(other),
      moregamelink(other.moregamelink),
      MoreGameItemsUi(other.MoreGameItemsUi),
      MoregameInfor(other.MoregameInfor),
      Decor(other.Decor),
      _client(std::make_unique<HttpClient>(FeedRequestOptions())),
      _pictures(std::make_unique<HttpClient>(WebPictures::RequestOptions())) {}

MoreGame2::~MoreGame2() = default;

void MoreGame2::VisitRefs(RefVisitor& v) {
  for (auto& image : MoreGameItemsUi) v(image);
  v(Decor);
}

bool MoreGame2::Loading() const {
  return _client->Pending() + _pictures->Pending() > 0;
}

void MoreGame2::Awake() {
  if (moregamelink.empty()) moregamelink = StoreSettings::Current().moreGame2Feed;
}

void MoreGame2::OnEnable() {
  if (_isLoaded) return;
  // Set before the load, because LoadMoregameData lowers it again when there is no address. Being
  // up during the request, it also keeps hiding and showing the panel from sending a second one.
  _isLoaded = true;
  LoadMoregameData();
  // Once per panel: a retry after a failed load must not make a tap open a link twice.
  if (_handlersAdded) return;
  _handlersAdded = true;
  for (size_t i = 0; i < MoreGameItemsUi.size(); ++i) {
    UiImage* image = MoreGameItemsUi[i].Get();
    if (!image) continue;
    if (Button* button = image->Owner().GetComponent<Button>()) {
      // The handler keeps the position, not the link, so it opens whatever OnFeed stored last.
      ui::ListenWhileAlive(button->onClick, *this, [i](MoreGame2& feed) { feed.OpenLink(i); });
    }
  }
}

void MoreGame2::OpenLink(size_t index) const {
  // The buttons work before the feed has arrived, and a feed may have fewer links than there are
  // buttons: with two links, a tap on index 2 opens nothing.
  if (index >= MoregameInfor.size() || MoregameInfor[index].empty()) return;
  Platform::Opener().Open(MoregameInfor[index]);
}

void MoreGame2::OnButtonQuitClick() {
  Owner().SetActive(false);
}

void MoreGame2::LoadMoregameData() {
  if (moregamelink.empty()) {
    // No address: stay empty, and look again at the next showing.
    _isLoaded = false;
    return;
  }
  _client->GetParsed<MoreGame2Feed>(
      moregamelink, [](std::string_view text) { return ParseMoreGame2Feed(text); },
      WhileAlive(*this, &MoreGame2::OnFeed));
}

void MoreGame2::OnFeed(const HttpTextResult& result, MoreGame2Feed* parsed) {
  if (!result.ok || !parsed) {
    Log::Error("Load moregame2 failed: " + result.error);
    _isLoaded = false;
    return;
  }
  const MoreGame2Feed& feed = *parsed;
  if (!feed.ok) {
    // Kept out of the preferences: only a feed that parsed is worth keeping.
    Log::Error("MoreGame2: " + feed.error);
    // An answer that arrived but did not parse still counts as loaded, so the next showing does
    // not ask for it again.
    _isLoaded = true;
    return;
  }
  Prefs::Current().SetMoreGame(result.text);
  Log::Info("MoreGame2 list: " + std::to_string(feed.listSize));
  MoregameInfor.clear();
  for (size_t i = 0; i < feed.entries.size() && i < MoreGameItemsUi.size(); ++i) {
    // The link is stored even when the entry has no image; skipping it would shift the later links
    // onto the wrong buttons.
    MoregameInfor.push_back(feed.entries[i].link);
    UiImage* image = MoreGameItemsUi[i].Get();
    if (image && !feed.entries[i].image.empty()) LoadImage(*image, feed.entries[i].image);
  }
  _isLoaded = true;
}

void MoreGame2::LoadImage(UiImage& image, const std::string& address) {
  Log::Info("MoreGame2 picture: " + Printable(address));
  // The answer comes after this call has returned, so the callback holds handles and looks them up
  // again; if the image is gone by then, the picture is dropped.
  Handle<UiImage> target(image);
  Handle<GameObject> decor = Decor;
  _pictures->GetPicture(address, [target, decor, address](const HttpPictureResult& result) {
    if (!result.ok) {
      Log::Error("MoreGame2 picture failed: " + Printable(address) + ": " + result.error);
      return;
    }
    UiImage* image = target.Get();
    if (!image) return;
    // The result is const, so the pivot is set on a copy.
    Picture picture = result.picture;
    picture.pivot = {0.5f, 0.5f};
    // A picture from an earlier load is taken out of the store before its replacement goes in. The
    // prefix tells it from a picture the scene assigned, which is not in that store.
    if (image->picture.starts_with("web/")) WebPictures::Remove(image->picture);
    image->picture = WebPictures::Add(std::move(picture));
    image->color = Color{1, 1, 1, 1};
    if (GameObject* frame = decor.Get()) frame->SetActive(true);
  });
}

}  // namespace tb
