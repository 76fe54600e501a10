#pragma once

#include <optional>
#include <string>

namespace tb {

// How a run starts, as the command line asks for it.
struct StartOptions {
  std::optional<int> level;  // --level N (1..99): the battle of level N
  bool editor = false;       // --editor: the battle scene in map-editor mode
  std::string mapCode;       // --map-code: a battle on the shared map of this code
  bool headless = false;     // no window: nobody reads a message, so a battle that cannot
                             // be played ends the run with status 1
  // The advertisement providers: empty for the default (none when headless, else the
  // configuration file's), "null", "config", or a comma-separated list of provider names.
  std::string ads;
};

// Scene list: index 0 "Home", 1 "GameScene", 2 "State". Registers them once per engine.
void RegisterScenes();

// Sets the run up (scenes, advertisements, start values) and asks for the first scene: the
// battle of `level` (stored under "State", play mode level), the editor, or the home
// screen. The scene loads at the end of the current frame. False (and nothing done) when
// the level is outside 1..99.
bool StartRun(const StartOptions& options);

// The scene builders.
void BuildHomeScene();
void BuildGameScene();
void BuildStateScene();

// The sound controller of the run; every scene holds one, and only the first one stays.
void BuildSoundController();
// The line that tells the player progress cannot be kept; the same rule as above.
void BuildSaveNotice();

}  // namespace tb
