/*
 * Runs the update check behind the menu's popup. Awake wires the two buttons, then Start begins
 * the check through the component's own HttpClient. The answer comes back through one of two
 * callbacks, which either shows the popup or deletes a stored preference.
 */
#include "game/store/version_check.h"

#include "engine/core/game_object.h"
#include "engine/core/while_alive.h"
#include "engine/net/http_client.h"
#include "engine/ui/button.h"
#include "engine/ui/listen_while_alive.h"
#include "game/progress/prefs.h"
#include "game/store/api_utils.h"
#include "game/store/store_settings.h"

namespace tb {

bool VersionCheck::_checked = false;
ClassWideReset VersionCheck::_reset{[] { _checked = false; }};

VersionCheck::VersionCheck() : _client(std::make_unique<HttpClient>()) {}

// A unique_ptr cannot be copied, so the copy gets a fresh client, and requests pending on the
// original stay with it.
VersionCheck::VersionCheck(const VersionCheck& other)
    : Behaviour(other),
      UpdatePopup(other.UpdatePopup),
      btnUpdate(other.btnUpdate),
      btnLater(other.btnLater),
      _client(std::make_unique<HttpClient>()) {}

VersionCheck::~VersionCheck() = default;

bool VersionCheck::Loading() const {
  return _client->Pending() > 0;
}

void VersionCheck::Awake() {
  if (Button* update = btnUpdate.Get()) {
    ui::ListenWhileAlive(update->onClick, *this, [](VersionCheck& check) {
      check.ShowPopup(false);
      APIUtils::RateApp(true);
    });
  }
  if (Button* later = btnLater.Get()) {
    ui::ListenWhileAlive(later->onClick, *this,
                         [](VersionCheck& check) { check.ShowPopup(false); });
  }
}

void VersionCheck::Start() {
  if (_checked || !StoreSettings::Current().versionCheck) return;
  // Set before the answer arrives, so a failed or cancelled request still uses up the run's one
  // check.
  _checked = true;
  APIUtils::CheckVesion(*_client,
                        WhileAlive(*this, [](VersionCheck& check) { check.ShowPopup(true); }),
                        [] { Prefs::Current().DeleteShowUpdatePopupTime(); });
}

void VersionCheck::ShowPopup(bool show) {
  if (GameObject* popup = UpdatePopup.Get()) popup->SetActive(show);
}

}  // namespace tb
