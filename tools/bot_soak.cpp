// The bot plays a run of levels headless in one process, through the game's own run loop,
// and reports every battle: won or lost, frames, memory. A battle that neither wins nor
// loses within its frame budget ends the run with status 1.
//
//   bot_soak [--from N] [--to M] [--seed S] [--budget FRAMES] [--data-dir DIR]
//            [--assets DIR] [--max-growth KB] [--max-overlap-frames N] [--novice]
//            [--quiet] [--players 2]
//
// --novice has the bot play as a new player would (see AutoPlayer::Settings).
// --players 2 plays two-player battles with the full bot as player two's partner (beside
// the full bot, or beside a novice with --novice).
// A won battle goes on through the victory panel's next-level button, pressed by the bot.
// After a lost one the soak does what a player does from the menu: the game-over panel's
// menu button, the unlock-all of the level pages, then the next level's button. The data
// folder starts empty unless --data-dir names one. --max-growth fails the run when resident
// memory still grows by more than KB a battle over its second half. Every frame the soak
// also looks for tank bodies (the player's and the enemies') inside each other;
// --max-overlap-frames fails the run when more frames than N had any. The last line printed
// is "soak: " and a JSON summary.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/run.h"
#include "engine/frame/engine.h"
#include "engine/log/log.h"
#include "engine/physics/scene/box_collider.h"
#include "game/battle/game_popup.h"
#include "game/battle/manager_controller.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_manager.h"
#include "game/combat/player.h"
#include "game/menus/ui_main.h"
#include "game/progress/prefs.h"

namespace {

using namespace tb;

// Resident and peak resident memory of this process, in kB (0 where /proc is missing).
struct Memory {
  long rss = 0;
  long peak = 0;
  long anon = 0;  // resident memory not backed by a file (heap, stacks), in kB
  long heap = 0;  // what the allocator has handed out and not taken back, in kB
};

Memory ReadMemory() {
  Memory m;
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") status >> m.rss;
    if (key == "VmHWM:") status >> m.peak;
    if (key == "RssAnon:") status >> m.anon;
    status.ignore(1 << 12, '\n');
  }
#ifdef __GLIBC__
  const struct mallinfo2 info = mallinfo2();
  m.heap = static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
  return m;
}

struct Battle {
  int level = 0;
  bool won = false;
  bool castleFell = false;  // lost with lives left
  int64_t frames = 0;
  int64_t overlapFrames = 0;
  Memory memory;
};

// The bodies of the tanks on the board now: the player's and every live enemy's.
std::vector<const BoxCollider*> TankBodies(const ManagerController& c) {
  std::vector<const BoxCollider*> bodies;
  auto add = [&bodies](const GameObject& tank) {
    if (!tank.ActiveInHierarchy()) return;
    if (const BoxCollider* body = tank.GetComponent<BoxCollider>()) bodies.push_back(body);
  };
  if (const Player* player = c.Player1.Get()) add(player->Owner());
  if (const Player* player = c.Player2.Get()) add(player->Owner());
  if (const EnemyManager* waves = EnemyManager::Instance.Get()) {
    for (const Handle<Enemy>& h : waves->Enemys) {
      if (const Enemy* e = h.Get()) add(e->Owner());
    }
  }
  return bodies;
}

// Boxes on the tile lattice that only meet at an edge differ by float rounding; anything
// deeper than this is one tank inside another.
constexpr float kOverlapDepth = 0.001f;

bool AnyOverlap(const std::vector<const BoxCollider*>& bodies, std::string* which) {
  for (size_t i = 0; i < bodies.size(); ++i) {
    for (size_t j = i + 1; j < bodies.size(); ++j) {
      const Aabb a = bodies[i]->WorldBox();
      const Aabb b = bodies[j]->WorldBox();
      if (!a.OverlapsBy(b, kOverlapDepth)) continue;
      if (which) {
        char text[160];
        std::snprintf(text, sizeof text, "%s (%.3f, %.3f) and %s (%.3f, %.3f)",
                      bodies[i]->Owner().Name().c_str(), a.Center().x, a.Center().y,
                      bodies[j]->Owner().Name().c_str(), b.Center().x, b.Center().y);
        *which = text;
      }
      return true;
    }
  }
  return false;
}

struct Soak {
  int from = 1;
  int to = 99;
  int64_t budget = 60 * 60 * 15;  // 15 minutes of game time
  bool quiet = false;
  int64_t overlapFrames = 0;  // over the whole run

  std::vector<Battle> battles;
  std::string failure;
  // The battle in progress.
  ObjectId controller = kNoObject;
  int level = 0;
  int64_t startedAt = 0;
  bool decided = false;
  bool leaving = false;  // the loss is being carried to the next level
  int64_t frames = 0;
  int64_t battleOverlaps = 0;

  bool Frame(int64_t ran) {
    frames = ran;
    ManagerController* c = ManagerController::Instance.Get();
    const ObjectId id = c ? ManagerController::Instance.Id() : kNoObject;
    if (id != controller) {
      controller = id;
      if (c) {
        level = Prefs::Current().GetState();
        startedAt = ran;
        decided = false;
        leaving = false;
        battleOverlaps = 0;
      }
    }
    if (!c) return AfterLoss();
    CountOverlaps(*c, ran);
    if (!decided &&
        (c->GameState == ManagerController::kWon || c->GameState == ManagerController::kLost)) {
      decided = true;
      Battle b;
      b.level = level;
      b.won = c->GameState == ManagerController::kWon;
      const Player* tank = c->Player1.Get();
      const Player* partner = c->Player2.Get();
      b.castleFell =
          !b.won && ((tank && tank->Life > 0) || (c->TwoPlayers() && partner && partner->Life > 0));
      b.frames = ran - startedAt;
      b.overlapFrames = battleOverlaps;
      b.memory = ReadMemory();
      battles.push_back(b);
      if (!quiet) {
        std::printf(
            "level %d: %s after %lld frames, %lld with tanks overlapping, rss %ld kB (anonymous "
            "%ld kB), peak %ld kB, heap %ld kB\n",
            b.level, b.won ? "won" : (b.castleFell ? "lost (castle)" : "lost (lives)"),
            static_cast<long long>(b.frames), static_cast<long long>(b.overlapFrames), b.memory.rss,
            b.memory.anon, b.memory.peak, b.memory.heap);
        std::fflush(stdout);
      }
      if (level >= to) return false;
    }
    if (!decided && ran - startedAt > budget) {
      failure = "level " + std::to_string(level) + " neither won nor lost within " +
                std::to_string(budget) + " frames";
      return false;
    }
    // A battle decided long ago that has not moved on has stalled in its panels.
    if (decided && ran - startedAt > budget + 60 * 60) {
      failure = "level " + std::to_string(level) + " did not leave its end panel";
      return false;
    }
    if (decided && c->GameState == ManagerController::kLost && !leaving) {
      GamePopup* popup = c->GamePopup.Get();
      if (popup && popup->IsShowing() && popup->CurrentPopup.Get() == popup->GameoverPopup.Get()) {
        leaving = true;
        popup->OnButtonSelectBattleClick();
      }
    }
    return true;
  }

  void CountOverlaps(const ManagerController& c, int64_t ran) {
    std::string which;
    if (!AnyOverlap(TankBodies(c), quiet ? nullptr : &which)) return;
    ++battleOverlaps;
    ++overlapFrames;
    // The first frames of each overlap are enough to find it again in a replay.
    if (!quiet && battleOverlaps <= 3) {
      std::printf("level %d frame %lld: overlap of %s\n", level,
                  static_cast<long long>(ran - startedAt), which.c_str());
    }
  }

  // In the menu after a loss: unlock every level, then the next level's button.
  bool AfterLoss() {
    if (Engine::Current().ActiveScene().Name() != "State") return true;
    if (!leaving) {
      failure = "the menu opened without a lost battle";
      return false;
    }
    leaving = false;
    Prefs prefs = Prefs::Current();
    for (int n = 0; n <= 99; ++n) prefs.SetUnlockLevel(n, 1);
    const int next = level >= 99 ? 1 : level + 1;
    UIMain::gameMode = GameMode::level;
    prefs.SetState(next);
    ManagerController::SetScore(0);
    Engine::Current().LoadScene("GameScene");
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  Soak soak;
  uint64_t seed = 1;
  std::string dataDir;
  std::string assets;
  double maxGrowth = -1;
  long long maxOverlapFrames = -1;
  bool novice = false;
  int players = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto number = [&]() -> long long {
      if (!value) {
        std::fprintf(stderr, "bot_soak: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      ++i;
      return std::atoll(value);
    };
    if (arg == "--from") {
      soak.from = static_cast<int>(number());
    } else if (arg == "--to") {
      soak.to = static_cast<int>(number());
    } else if (arg == "--seed") {
      seed = static_cast<uint64_t>(number());
    } else if (arg == "--budget") {
      soak.budget = number();
    } else if (arg == "--data-dir" && value) {
      dataDir = value;
      ++i;
    } else if (arg == "--assets" && value) {
      assets = value;
      ++i;
    } else if (arg == "--max-growth") {
      maxGrowth = static_cast<double>(number());
    } else if (arg == "--max-overlap-frames") {
      maxOverlapFrames = number();
    } else if (arg == "--players") {
      players = static_cast<int>(number());
      if (players != 1 && players != 2) {
        std::fprintf(stderr, "bot_soak: --players takes 1 or 2\n");
        return 2;
      }
    } else if (arg == "--novice") {
      novice = true;
    } else if (arg == "--quiet") {
      soak.quiet = true;
    } else {
      std::fprintf(stderr, "bot_soak: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (soak.from < 1 || soak.to > 99 || soak.from > soak.to) {
    std::fprintf(stderr, "bot_soak: levels run from 1 to 99\n");
    return 2;
  }
  std::optional<std::filesystem::path> scratch;
  if (dataDir.empty()) {
    scratch =
        std::filesystem::temp_directory_path() /
        ("bot_soak_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    dataDir = scratch->string();
  }
  Log::SetEcho(false);

  std::vector<std::string> args = {
      "--headless", "--autoplay",         "--level",    std::to_string(soak.from),
      "--seed",     std::to_string(seed), "--data-dir", dataDir};
  if (novice) args.push_back("--novice");
  args.insert(args.end(), {"--players", std::to_string(players)});
  if (players == 2) args.insert(args.end(), {"--partner", "bot"});
  if (!assets.empty()) {
    args.push_back("--assets");
    args.push_back(assets);
  }
  auto parsed = ParseCommandLine(args);
  if (auto* error = std::get_if<CommandLineError>(&parsed)) {
    std::fprintf(stderr, "bot_soak: %s\n", error->message.c_str());
    return 2;
  }
  RunHooks hooks;
  hooks.frame = [&soak](int64_t ran) { return soak.Frame(ran); };
  const auto started = std::chrono::steady_clock::now();
  int status = Run(std::get<Options>(parsed), hooks);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (scratch) std::filesystem::remove_all(*scratch);

  int wins = 0;
  int castles = 0;
  nlohmann::ordered_json lost = nlohmann::ordered_json::array();
  long firstRss = 0;
  for (const Battle& b : soak.battles) {
    if (b.won) {
      ++wins;
    } else {
      lost.push_back(b.level);
      if (b.castleFell) ++castles;
    }
    if (!firstRss) firstRss = b.memory.rss;
  }
  const Memory end = ReadMemory();
  nlohmann::ordered_json summary;
  summary["players"] = players;
  summary["battles"] = soak.battles.size();
  summary["wins"] = wins;
  summary["losses"] = soak.battles.size() - wins;
  summary["lost_levels"] = lost;
  summary["castle_losses"] = castles;
  summary["frames"] = soak.frames;
  summary["overlap_frames"] = soak.overlapFrames;
  summary["seconds"] = seconds;
  summary["rss_first_battle_kb"] = firstRss;
  summary["rss_last_battle_kb"] = soak.battles.empty() ? 0 : soak.battles.back().memory.rss;
  summary["peak_rss_kb"] = end.peak;
  summary["heap_first_battle_kb"] = soak.battles.empty() ? 0 : soak.battles.front().memory.heap;
  summary["heap_last_battle_kb"] = soak.battles.empty() ? 0 : soak.battles.back().memory.heap;
  // Growth over the second half of the run, once pools and caches have warmed up: a
  // leak or a pool that keeps copies it should forget shows here.
  double lateGrowth = 0;
  if (soak.battles.size() > 1) {
    summary["rss_growth_per_battle_kb"] =
        static_cast<double>(soak.battles.back().memory.rss - firstRss) /
        static_cast<double>(soak.battles.size() - 1);
  }
  if (soak.battles.size() >= 4) {
    const size_t mid = soak.battles.size() / 2;
    lateGrowth =
        static_cast<double>(soak.battles.back().memory.rss - soak.battles[mid].memory.rss) /
        static_cast<double>(soak.battles.size() - 1 - mid);
    summary["rss_growth_late_per_battle_kb"] = lateGrowth;
  }
  if (maxGrowth >= 0 && lateGrowth > maxGrowth) {
    soak.failure = "memory grows by " + std::to_string(lateGrowth) + " kB a battle";
  }
  if (maxOverlapFrames >= 0 && soak.overlapFrames > maxOverlapFrames) {
    soak.failure = "tanks overlapped in " + std::to_string(soak.overlapFrames) + " frames";
  }
  if (!soak.failure.empty()) summary["failure"] = soak.failure;
  std::printf("soak: %s\n", summary.dump().c_str());
  if (!soak.failure.empty()) {
    std::fprintf(stderr, "bot_soak: %s\n", soak.failure.c_str());
    return 1;
  }
  if (static_cast<int>(soak.battles.size()) != soak.to - soak.from + 1) {
    std::fprintf(stderr, "bot_soak: the run ended after %zu of %d battles\n", soak.battles.size(),
                 soak.to - soak.from + 1);
    return 1;
  }
  return status;
}
