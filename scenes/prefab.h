#pragma once

#include <functional>
#include <string_view>

namespace tb {

class GameObject;

// A template that lives for the whole run, as a prefab does: built on first use and found
// by name afterwards. Pools are keyed by template, so a template made again for every
// battle would never get back the copies an earlier battle returned.
GameObject& Prefab(std::string_view name, const std::function<void(GameObject&)>& build);

}  // namespace tb
