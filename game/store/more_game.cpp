/*
 * Fills the panel's tiles from the promotion feed and shows or hides them through static calls
 * that reach the panel by Instance. Awake registers the panel and settles the feed address, Start
 * sends the request, and OnFeed hands one entry to each tile, which then fetches its own picture.
 * IsDone, settled at the end of OnFeed, decides whether ShowMoreGame may bring the tiles back.
 */
#include "game/store/more_game.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"
#include "game/store/more_game_feed.h"
#include "game/store/more_game_item.h"
#include "game/store/store_settings.h"

namespace tb {

Handle<MoreGame> MoreGame::Instance;
std::function<GameObject&()> MoreGame::_templateBuilder;
// The reset clears Instance only; a registered template builder stays in place.
ClassWideReset MoreGame::_reset{[] { Instance.Reset(); }};

namespace {

constexpr const char* kTemplateName = "MoreGame";

// Looks at root objects only, so a nested or marked object of this name is passed over and
// ShowMoreGame falls back on the builder.
GameObject* FindTemplate() {
  for (GameObject* root : Engine::Current().TemplateStore().RootObjects()) {
    if (root->Name() == kTemplateName && !root->Marked()) return root;
  }
  return nullptr;
}

}  // namespace

MoreGame::MoreGame() : _client(std::make_unique<HttpClient>(FeedRequestOptions())) {}

// The copy gets its own client and starts with IsDone false, so it has to load the feed for
// itself.
MoreGame::MoreGame(const MoreGame& other)
    : Behaviour(other),
      url(other.url),
      Moregames(other.Moregames),
      _client(std::make_unique<HttpClient>(FeedRequestOptions())) {}

MoreGame::~MoreGame() = default;

void MoreGame::VisitRefs(RefVisitor& v) {
  for (auto& tile : Moregames) v(tile);
}

void MoreGame::SetTemplateBuilder(std::function<GameObject&()> builder) {
  _templateBuilder = std::move(builder);
}

void MoreGame::ShowMoreGame() {
  MoreGame* panel = Instance.Get();
  if (!panel) {
    GameObject* source = FindTemplate();
    if (!source && _templateBuilder) source = &_templateBuilder();
    if (!source) {
      Log::Error("MoreGame: there is no template \"MoreGame\" to create the panel from");
      return;
    }
    Instantiate(*source);
    // A new panel has no filled tiles to animate yet; its own Start loads them.
    return;
  }
  // A call that comes while the feed is still loading is ignored, not remembered.
  if (!panel->IsDone) return;
  for (auto& handle : panel->Moregames) {
    MoreGameItem* tile = handle.Get();
    if (!tile) continue;
    tile->Owner().SetActive(true);
    tile->PlayerAnimation();
  }
}

void MoreGame::HideMoreGame() {
  MoreGame* panel = Instance.Get();
  if (!panel) return;
  for (auto& handle : panel->Moregames) {
    if (MoreGameItem* tile = handle.Get()) tile->Owner().SetActive(false);
  }
}

bool MoreGame::Loading() const {
  return _client->Pending() > 0;
}

void MoreGame::Awake() {
  Instance = this;
  if (url.empty()) url = StoreSettings::Current().moreGameFeed;
  // The panel may sit below other objects, so the topmost ancestor is the one kept across scene
  // loads.
  GameObject* root = &Owner();
  while (root->Parent()) root = root->Parent();
  DontDestroyOnLoad(*root);
}

void MoreGame::OnDestroy() {
  // Another panel may have taken Instance over in its Awake; that one must stay registered.
  if (Instance == this) Instance.Reset();
}

void MoreGame::Start() {
  LoadFeed();
}

void MoreGame::LoadFeed() {
  if (url.empty()) {
    // Nothing to promote: the panel never shows and nothing is fetched.
    Log::Info("MoreGame: no feed address set; the panel stays hidden");
    IsDone = false;
    Owner().SetActive(false);
    return;
  }
  _client->GetParsed<MoreGameFeed>(
      url, [](std::string_view text) { return ParseMoreGameFeed(text); },
      WhileAlive(*this, &MoreGame::OnFeed));
}

void MoreGame::Fail(const std::string& why) {
  Log::Error("Load moregame failed: " + why);
  IsDone = false;
  Owner().SetActive(false);
}

void MoreGame::OnFeed(const HttpTextResult& result, MoreGameFeed* parsed) {
  if (!result.ok || !parsed) {
    Fail(result.error);
    return;
  }
  Log::Info("Load moregame Successed");
  MoreGameFeed& feed = *parsed;
  // The shorter list sets the bound: one entry and two tiles fill the first tile only.
  const size_t tiles = std::min(feed.entries.size(), Moregames.size());
  for (size_t i = 0; i < tiles; ++i) {
    MoreGameItem* tile = Moregames[i].Get();
    if (!tile) continue;
    MoreGameEntry& entry = feed.entries[i];
    // The strings are moved out, so the entries must not be read after this loop.
    tile->Init(std::move(entry.gameName), std::move(entry.gameLink), std::move(entry.imgLink));
  }
  // With fewer than kMoreGameTiles tiles, even a complete feed leaves IsDone false.
  IsDone = feed.complete && Moregames.size() >= kMoreGameTiles;
  if (!feed.error.empty()) Log::Error("MoreGame: " + feed.error);
}

}  // namespace tb
