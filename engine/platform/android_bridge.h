#pragma once

#include <string_view>

namespace tb {

// The few Java calls sharing needs, one method per call so the sequence stays visible and
// testable. Constants are named by their static field on android.content.Intent
// ("ACTION_SEND", "EXTRA_TEXT"); the bridge reads the field's value itself.
class AndroidBridge {
 public:
  using Intent = int;  // a handle the bridge hands out; 0 is none

  virtual ~AndroidBridge() = default;
  // new Intent(Intent.<actionField>)
  virtual Intent NewIntent(std::string_view actionField) = 0;
  // intent.putExtra(Intent.<keyField>, value)
  virtual void PutExtra(Intent intent, std::string_view keyField, std::string_view value) = 0;
  // intent.setType(type)
  virtual void SetType(Intent intent, std::string_view type) = 0;
  // Intent.createChooser(target, title)
  virtual Intent CreateChooser(Intent target, std::string_view title) = 0;
  // activity.startActivity(intent) on the host activity
  virtual void StartActivity(Intent intent) = 0;
  // Lets go of a handle; not part of the Java sequence.
  virtual void Release(Intent intent) = 0;
};

// Offers `text` on the system share sheet: ACTION_SEND with EXTRA_TEXT, type "text/plain",
// wrapped in a chooser with an empty title, started from the host activity.
void ShareText(AndroidBridge& bridge, std::string_view text);

}  // namespace tb
