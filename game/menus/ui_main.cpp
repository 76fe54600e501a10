#include "game/menus/ui_main.h"

#include "engine/core/engine.h"

namespace tb {

GameMode UIMain::gameMode = GameMode::level;

namespace {
ClassWideReset reset{[] { UIMain::gameMode = GameMode::level; }};
}  // namespace

}  // namespace tb
