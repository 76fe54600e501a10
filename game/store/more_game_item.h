#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointer_handlers.h"

namespace tb {

class HttpClient;
class UiImage;
struct HttpPictureResult;

// One tile of the first promotion panel: a picture that opens its game's link when
// tapped. It stays invisible, and lets taps through, until its picture has arrived.
class MoreGameItem : public Behaviour, public PointerClickHandler {
 public:
  MoreGameItem();
  MoreGameItem(const MoreGameItem& other);
  ~MoreGameItem() override;

  // Keeps the three values and starts loading the picture.
  void Init(std::string name, std::string link, std::string imageAddress);
  // Fades in from transparent black and grows from half size, on unscaled time.
  void PlayerAnimation();

  void OnPointerClick(const PointerEventData& data) override;

  const std::string& GameName() const { return _gameName; }
  const std::string& GameLink() const { return _gameLink; }
  bool HasPicture() const { return _hasPicture; }
  bool Loading() const;

  static constexpr float kAnimationSeconds = 0.3f;
  static constexpr float kStartScale = 0.5f;

 protected:
  void Awake() override;
  void Start() override;

 private:
  UiImage* TileImage() const;
  void LoadPicture();
  void OnPicture(const HttpPictureResult& result);

  std::string _gameName;
  std::string _gameLink;
  std::string _imgLink;
  // The size the scene gave the tile: a picture larger than this is scaled down into it.
  Vector2 _slot;
  bool _hasPicture = false;
  std::unique_ptr<HttpClient> _client;
};

}  // namespace tb
