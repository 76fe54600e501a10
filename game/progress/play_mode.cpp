#include "game/progress/play_mode.h"

#include "engine/storage/app_storage.h"
#include "game/progress/prefs.h"

namespace tb {

PlayMode PlayMode::Stored() {
  PlayMode mode;
  // Scenes built with no store (some tools and tests) are one-player scenes.
  if (!AppStorage::CurrentOrNull()) return mode;
  Prefs prefs = Prefs::Current();
  mode.players = prefs.GetPlayers();
  mode.botPartner = mode.players == 2 && prefs.GetPartnerBot() == 1;
  return mode;
}

void PlayMode::Store(PlayMode mode) {
  Prefs prefs = Prefs::Current();
  prefs.SetPlayers(mode.players == 2 ? 2 : 1);
  prefs.SetPartnerBot(mode.players == 2 && mode.botPartner ? 1 : 0);
}

}  // namespace tb
