// How long the game takes to start, beside the floor a bare SDL program sets: medians over
// several launches of each, in milliseconds from the launch.
//
//   startup_time [--runs N] GAME BARE_SDL
//
// Figures: `--version` (loading the libraries and exiting), `--headless --frames 1` to its
// exit, the bare SDL program with the dummy video driver to its exit, and — when a display
// is there — the bare SDL window's first presented frame against the game's first drawn
// menu frame, which must come within 40 ms of it (the start-up target; the exit code says
// whether it was met), with the game's own phases (its "startup:" lines, printed when TB_STARTUP_T0
// is set). Figures that are compared are launched in alternation, side by side. The game
// runs with a fresh data folder each time and no network.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

double NowNs() {
  return std::chrono::duration<double, std::nano>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Launch {
  double wallMs = 0;                    // launch to exit
  std::map<std::string, double> marks;  // the child's "startup: NAME MS" lines
  bool ok = false;
};

Launch Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
  Launch out;
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("tb-startup-" + std::to_string(getpid()));
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const std::string& e : extraEnv) env.push_back(e);
  const double t0 = NowNs();
  env.push_back("TB_STARTUP_T0=" + std::to_string(static_cast<long long>(t0)));
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return out;
  int status = 0;
  waitpid(pid, &status, 0);
  out.wallMs = (NowNs() - t0) / 1e6;
  out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string tag, name;
    double ms = 0;
    if (words >> tag >> name >> ms && tag == "startup:") out.marks[name] = ms;
  }
  std::filesystem::remove(log);
  return out;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Config {
  const char* what;
  std::vector<std::string> args;
  std::vector<std::string> env;
  bool marks;  // print the game's phases
};

// Launches the configurations in turn, `runs` rounds of one launch each, so a change in the
// machine's load while measuring weighs on all of them alike; then prints the median of
// each figure. False when any launch failed. The medians of the marks, by figure and mark,
// go to `medians` when given.
using Medians = std::map<std::string, std::map<std::string, double>>;
bool Measure(const std::vector<Config>& configs, int runs, Medians* medians = nullptr) {
  struct Figures {
    std::vector<double> wall;
    std::map<std::string, std::vector<double>> byMark;
    bool failed = false;
  };
  std::vector<Figures> figures(configs.size());
  for (int i = 0; i < runs; ++i) {
    for (size_t k = 0; k < configs.size(); ++k) {
      Figures& f = figures[k];
      if (f.failed) continue;
      Launch l = Run(configs[k].args, configs[k].env);
      if (!l.ok) {
        f.failed = true;
        continue;
      }
      f.wall.push_back(l.wallMs);
      for (auto& [name, ms] : l.marks) f.byMark[name].push_back(ms);
    }
  }
  bool ok = true;
  for (size_t k = 0; k < configs.size(); ++k) {
    const Config& c = configs[k];
    const Figures& f = figures[k];
    if (f.failed) {
      std::printf("%-34s failed\n", c.what);
      ok = false;
      continue;
    }
    std::printf("%-34s %7.1f ms to exit\n", c.what, Median(f.wall));
    if (!c.marks) continue;
    for (auto& [name, values] : f.byMark) {
      std::printf("    %-30s %7.1f ms\n", name.c_str(), Median(values));
      if (medians) (*medians)[c.what][name] = Median(values);
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 9;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() != 2) {
    std::fprintf(stderr, "usage: startup_time [--runs N] GAME BARE_SDL\n");
    return 2;
  }
  const std::string game = std::filesystem::absolute(rest[0]).string();
  const std::string bare = std::filesystem::absolute(rest[1]).string();
  const std::string data =
      (std::filesystem::temp_directory_path() / ("tb-startup-data-" + std::to_string(getpid())))
          .string();
  const std::vector<std::string> dummy = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  bool ok = Measure({{"bare SDL, dummy video", {bare}, dummy, false},
                     {"game --version", {game, "--version"}, {}, false},
                     {"game --headless --frames 1",
                      {game, "--headless", "--frames", "1", "--data-dir", data},
                      dummy,
                      true}},
                    runs);
  if (std::getenv("DISPLAY")) {
    // Three frames: the first loads the home scene, the next is the first one drawn.
    Medians medians;
    ok &= Measure({{"bare SDL window, first frame", {bare}, {}, true},
                   {"game window, first menu frame",
                    {game, "--window", "1280x720", "--frames", "3", "--data-dir", data},
                    {},
                    true}},
                  runs, &medians);
    // The target a player sees: the menu's first drawn frame close behind a bare window's.
    const auto bareFrame = medians["bare SDL window, first frame"].find("first-frame");
    const auto gameFrame = medians["game window, first menu frame"].find("first-frame-drawn");
    if (bareFrame != medians["bare SDL window, first frame"].end() &&
        gameFrame != medians["game window, first menu frame"].end()) {
      const double behind = gameFrame->second - bareFrame->second;
      constexpr double kTargetMs = 40;
      std::printf("first menu frame %.1f ms behind bare SDL's first frame (target: %.0f ms): %s\n",
                  behind, kTargetMs, behind <= kTargetMs ? "met" : "MISSED");
      ok &= behind <= kTargetMs;
    }
  } else {
    std::printf("(no DISPLAY: the windowed figures are left out)\n");
  }
  std::filesystem::remove_all(data);
  return ok ? 0 : 1;
}
