#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace tb {

class GameObject;
class HttpClient;
class UiImage;
struct HttpTextResult;
struct MoreGame2Feed;

// The second promotion panel: up to three pictures from the JSON feed, each opening its
// link when tapped. It loads when first shown, and again at a later showing only after a
// load failed (or there was no address to load from).
class MoreGame2 : public Behaviour {
 public:
  MoreGame2();
  MoreGame2(const MoreGame2& other);
  ~MoreGame2() override;

  // The feed's address; the store settings' when the scene leaves it empty.
  std::string moregamelink;
  // The pictures by position; each object carries a Button.
  std::vector<Handle<UiImage>> MoreGameItemsUi;
  std::vector<std::string> MoregameInfor;  // the link of each picture, by position
  // Shown once the first picture has arrived (a frame, a close button); may be absent.
  Handle<GameObject> Decor;

  void LoadMoregameData();
  void OnButtonQuitClick();
  void LoadImage(UiImage& image, const std::string& address);

  bool IsLoaded() const { return _isLoaded; }
  bool Loading() const;

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnFeed(const HttpTextResult& result, MoreGame2Feed* feed);
  void OpenLink(size_t index) const;

  bool _isLoaded = false;
  bool _handlersAdded = false;
  std::unique_ptr<HttpClient> _client;    // the feed, capped as feeds are
  std::unique_ptr<HttpClient> _pictures;  // the pictures it names
};

}  // namespace tb
