#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/frame/engine.h"

namespace tb {

class Button;
class GameObject;
class HttpClient;

// Asks the store, once per run and only when the network settings turn the check on,
// whether a newer version is out, and shows the update popup when it is. The popup's
// Update button opens the store page; Later closes it. A menu that goes away before the
// answer cancels the request; the run does not ask again.
class VersionCheck : public Behaviour {
 public:
  VersionCheck();
  VersionCheck(const VersionCheck& other);
  ~VersionCheck() override;

  Handle<GameObject> UpdatePopup;
  Handle<Button> btnUpdate;
  Handle<Button> btnLater;

  bool Loading() const;

  void VisitRefs(RefVisitor& v) override {
    v(UpdatePopup);
    v(btnUpdate);
    v(btnLater);
  }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowPopup(bool show);

  std::unique_ptr<HttpClient> _client;
  static bool _checked;
  static ClassWideReset _reset;
};

}  // namespace tb
