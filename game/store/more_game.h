#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/frame/engine.h"

namespace tb {

class GameObject;
class HttpClient;
class MoreGameItem;
struct HttpTextResult;
struct MoreGameFeed;

// The first promotion panel: two tiles filled from the XML feed. It loads by itself at
// its first frame and survives scene loads; there is one per run (Instance).
class MoreGame : public Behaviour {
 public:
  static Handle<MoreGame> Instance;

  // The feed's address; the store settings' when the scene leaves it empty. No address
  // means no panel: it hides itself without asking anyone.
  std::string url;
  std::vector<Handle<MoreGameItem>> Moregames;  // at least two
  bool IsDone = false;                          // the feed arrived and filled every tile

  MoreGame();
  MoreGame(const MoreGame& other);
  ~MoreGame() override;

  // Creates the panel from the template "MoreGame" when there is none; otherwise, once
  // the panel is filled, shows every tile again with its appearance animation.
  static void ShowMoreGame();
  // Switches every tile off, which hides it and stops its taps.
  static void HideMoreGame();

  // The template "MoreGame" is built on first need by this function (scene data).
  static void SetTemplateBuilder(std::function<GameObject&()> builder);

  bool Loading() const;

  void VisitRefs(RefVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LoadFeed();
  void OnFeed(const HttpTextResult& result, MoreGameFeed* feed);
  void Fail(const std::string& why);

  std::unique_ptr<HttpClient> _client;
  static std::function<GameObject&()> _templateBuilder;
  static ClassWideReset _reset;
};

}  // namespace tb
