#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/platform/android_bridge.h"

namespace tb {

// Writes each Java call down as one line, in the order made, e.g.
// "new Intent(ACTION_SEND) -> 1", "putExtra(1, EXTRA_TEXT, ...)". Releases are not
// calls of the sequence: they only clear the handle from Live().
class RecordingAndroidBridge : public AndroidBridge {
 public:
  Intent NewIntent(std::string_view actionField) override;
  void PutExtra(Intent intent, std::string_view keyField, std::string_view value) override;
  void SetType(Intent intent, std::string_view type) override;
  Intent CreateChooser(Intent target, std::string_view title) override;
  void StartActivity(Intent intent) override;
  void Release(Intent intent) override;

  const std::vector<std::string>& Calls() const { return _calls; }
  // Handles given out and not yet released.
  const std::set<Intent>& Live() const { return _live; }

 private:
  Intent Issue();
  std::vector<std::string> _calls;
  std::set<Intent> _live;
  Intent _next = 1;
};

}  // namespace tb
