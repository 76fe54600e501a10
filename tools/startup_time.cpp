// How long the game takes to start, beside the floor a bare SDL program sets: medians over
// several launches of each, in milliseconds from the launch.
//
//   startup_time [--runs N] GAME BARE_SDL
//
// Figures: `--version` (loading the libraries and exiting), `--headless --frames 1` to its
// exit, the bare SDL program with the dummy video driver to its exit, and — when a display
// is there — the bare SDL window's first presented frame against the game's first drawn
// menu frame, with the game's own phases (its "startup:" lines, printed when TB_STARTUP_T0
// is set). The game runs with a fresh data folder each time and no network.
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

// Median of each figure over `runs` launches; false when any launch failed.
bool Measure(const char* what, int runs, const std::vector<std::string>& args,
             const std::vector<std::string>& env, bool marks) {
  std::vector<double> wall;
  std::map<std::string, std::vector<double>> byMark;
  for (int i = 0; i < runs; ++i) {
    Launch l = Run(args, env);
    if (!l.ok) {
      std::printf("%-34s failed\n", what);
      return false;
    }
    wall.push_back(l.wallMs);
    for (auto& [name, ms] : l.marks) byMark[name].push_back(ms);
  }
  std::printf("%-34s %7.1f ms to exit\n", what, Median(wall));
  if (marks) {
    for (auto& [name, values] : byMark)
      std::printf("    %-30s %7.1f ms\n", name.c_str(), Median(values));
  }
  return true;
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
  bool ok = true;
  ok &= Measure("bare SDL, dummy video", runs, {bare}, dummy, false);
  ok &= Measure("game --version", runs, {game, "--version"}, {}, false);
  ok &= Measure("game --headless --frames 1", runs,
                {game, "--headless", "--frames", "1", "--data-dir", data}, dummy, true);
  if (std::getenv("DISPLAY")) {
    ok &= Measure("bare SDL window, first frame", runs, {bare}, {}, true);
    // Three frames: the first loads the home scene, the next is the first one drawn.
    ok &= Measure("game window, first menu frame", runs,
                  {game, "--window", "1280x720", "--frames", "3", "--data-dir", data}, {}, true);
  } else {
    std::printf("(no DISPLAY: the windowed figures are left out)\n");
  }
  std::filesystem::remove_all(data);
  return ok ? 0 : 1;
}
