#pragma once

#include <vector>

#include "engine/core/handle.h"

namespace tb {

class GameObject;
class HorizontalScroll;
class SettingLevel;

// The menus' scenes, "Home" (index 0, the first scene of a run) and "State" (index 2, the
// main menu and the level pages), are built by BuildHomeScene and BuildStateScene of
// scene_list.h. These are their parts.

// The level pages as the menu scene lays them out: 99 levels, 15 to a page.
inline constexpr int kLevelCount = 99;
inline constexpr int kLevelsPerPage = 15;

// The level pages and their arrows under `parent`; itemsPerPage[i] items on page i.
struct LevelPages {
  Handle<GameObject> root;
  Handle<SettingLevel> pages;
  Handle<HorizontalScroll> pager;
  Handle<GameObject> next;
  Handle<GameObject> previous;
};
LevelPages BuildLevelPages(GameObject& parent, const std::vector<int>& itemsPerPage);

// The template "MoreGame" of the first promotion panel: a canvas of its own, in front of
// the scenes' canvases, with two tiles in the bottom corners.
GameObject& BuildMoreGameTemplate();

}  // namespace tb
