// Measures how hard the campaign is: both bots play every level, and the tool writes a table
// and a plot of win rate against level.
//
//   difficulty_report [--soak PATH] [--assets DIR] [--seeds N] [--first-seed S] [--jobs J]
//                     [--from A] [--to B] [--bots full,novice] [--no-fresh] [--no-campaign]
//                     [--out DIR]
//
// Fresh: every level on its own from a fresh start (three lives, tank level 1), one battle
// per seed S..S+N-1 (S defaults to 1) and bot, so levels compare fairly. Choose grades on
// one range of seeds and publish what another, disjoint range measures. Campaign: levels A..B in
// one run per seed and bot, carrying lives, tank level and gun on from a won level as in play
// (after a loss the run goes on with the next level from the menu, as bot_soak does). Each battle
// is a bot_soak process; J of them run at once (levels are independent).
//
// Writes OUT/difficulty.md (the table and the figures per stage), OUT/difficulty.csv and
// OUT/difficulty.png. OUT defaults to /tmp/difficulty-report; J to the number of cores.

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/image/sdl/sdl_images.h"

namespace {

// The order of both name lists matters, because other code uses the numbers directly: bot 1 gets
// --novice, mode 0 is fresh and mode 1 campaign.
constexpr int kBots = 2;
const char* const kBotNames[kBots] = {"full", "novice"};
constexpr int kModes = 2;
const char* const kModeNames[kModes] = {"fresh", "campaign"};

enum class Outcome { None, Won, Castle, Lives };

struct Battle {
  Outcome outcome = Outcome::None;  // None: the run ended before this battle was decided
  long long frames = 0;
};

// One bot_soak process. A fresh job has from equal to to; a campaign job spans the whole range of
// levels and fills many results at once.
struct Job {
  int bot = 0;
  int mode = 0;
  int seed = 0;  // counted from the first seed
  int from = 1;
  int to = 1;
};

struct Options {
  std::string soak = "build/bot_soak";
  std::string assets = "assets";
  std::string out = "/tmp/difficulty-report";
  int seeds = 10;
  int firstSeed = 1;
  // hardware_concurrency may return 0 when the number is unknown, so at least one job is used.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int from = 1;
  int to = 99;
  bool bots[kBots] = {true, true};
  bool modes[kModes] = {true, true};
};

// Makes one shell word of any text, since popen hands the command to a shell. A quote inside
// closes the word, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs one bot_soak and reads its battle lines: "level N: won after F frames" and so on.
std::map<int, Battle> RunJob(const Options& o, const Job& job) {
  // The job holds a seed index, so the first seed is added here: first seed 101 and index 3 run
  // seed 104. Error output is dropped, which leaves just the battle lines and other normal output
  // in the pipe.
  std::string command = Quote(o.soak) + " --from " + std::to_string(job.from) + " --to " +
                        std::to_string(job.to) + " --seed " +
                        std::to_string(o.firstSeed + job.seed) + " --assets " + Quote(o.assets) +
                        (job.bot == 1 ? " --novice" : "") + " 2>/dev/null";
  std::map<int, Battle> battles;
  FILE* pipe = popen(command.c_str(), "r");
  // An empty map is no error to the caller: the battles keep Outcome::None and are reported as
  // undecided.
  if (!pipe) return battles;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    int level = 0;
    char what[64] = {};
    long long frames = 0;
    // From "level 12: won after 3600 frames" this takes level 12 and the text "won after 3600
    // frames". The limit of 63 leaves room for the closing null, and lines of another form are
    // skipped.
    if (std::sscanf(line, "level %d: %63[^\n]", &level, what) != 2) continue;
    const std::string text = what;
    const size_t after = text.find(" after ");
    if (after == std::string::npos) continue;
    // " after " has 7 characters, so the number starts right behind it. atoll stops at the space
    // before "frames".
    frames = std::atoll(text.c_str() + after + 7);
    Battle b;
    b.frames = frames;
    // A win must open the text, while "castle" may stand anywhere in it. Any other ending that has
    // a frame count is taken as running out of lives.
    if (text.rfind("won", 0) == 0) {
      b.outcome = Outcome::Won;
    } else if (text.find("castle") != std::string::npos) {
      b.outcome = Outcome::Castle;
    } else {
      b.outcome = Outcome::Lives;
    }
    // If a level appears twice in one run, the later line replaces the earlier.
    battles[level] = b;
  }
  pclose(pipe);
  return battles;
}

// Per bot, mode, level and seed.
struct Results {
  int from = 1, to = 99, seeds = 10, firstSeed = 1;
  // One flat array for both bots and both modes. main sizes it from the four numbers above before
  // anything calls At, and these must not change afterwards, or the indices would shift.
  std::vector<Battle> battles;
  // Seeds are counted from the first: 0 is firstSeed.
  Battle& At(int bot, int mode, int level, int seedIndex) {
    const int levels = to - from + 1;
    // The seed index runs fastest, then level, mode and bot. For levels 1 to 99 and 10 seeds,
    // At(1, 0, 5, 3) is ((1 * 2 + 0) * 99 + 4) * 10 + 3 = 2023. Nothing checks the bounds, so a
    // level outside the range would reach another level's battles or leave the array.
    return battles[static_cast<size_t>(((bot * kModes + mode) * levels + (level - from)) * seeds +
                                       seedIndex)];
  }
};

// The four counts add up to the number of seeds.
struct LevelFigures {
  int wins = 0, castle = 0, lives = 0, missing = 0;
  double medianWin = -1;  // seconds; -1 without a win
};

// Counts the outcomes of one level over the seeds. Nothing is cached: the plot, the table and the
// figures each call this again, so they agree as long as the battles stay unchanged.
LevelFigures Figures(Results& r, int bot, int mode, int level) {
  LevelFigures f;
  std::vector<long long> winFrames;
  for (int s = 0; s < r.seeds; ++s) {
    const Battle& b = r.At(bot, mode, level, s);
    switch (b.outcome) {
      case Outcome::Won:
        ++f.wins;
        winFrames.push_back(b.frames);
        break;
      case Outcome::Castle:
        ++f.castle;
        break;
      case Outcome::Lives:
        ++f.lives;
        break;
      case Outcome::None:
        // Undecided battles are counted apart, but the win rates elsewhere divide by all seeds, so
        // they lower a rate just as a loss does.
        ++f.missing;
        break;
    }
  }
  if (!winFrames.empty()) {
    std::sort(winFrames.begin(), winFrames.end());
    const size_t n = winFrames.size();
    // An odd count takes the middle value, an even one the mean of the two middle ones. Wins after
    // 3000, 3600, 4200 and 6000 frames give 3900, which is 65 seconds at 60 frames a second.
    const double mid = n % 2 ? static_cast<double>(winFrames[n / 2])
                             : (winFrames[n / 2 - 1] + winFrames[n / 2]) / 2.0;
    f.medianWin = mid / 60.0;
  }
  return f;
}

// A win rate and its 95 % interval (Wilson's, which stays inside 0 to 1 near the ends).
struct Interval {
  // Fractions from 0 to 1; the report multiplies them by 100.
  double rate = 0, low = 0, high = 0;
};

Interval Wilson(int wins, int battles) {
  // No battles gives all zeros and avoids a division by zero.
  if (battles <= 0) return {};
  constexpr double z = 1.959964;
  const double n = battles, p = wins / n, z2 = z * z;
  // The centre is pulled from the plain rate towards one half, more strongly the fewer the
  // battles. So 10 wins of 10 do not claim certainty: the rate is 1, but the interval runs from
  // about 0.72 to 1.
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
  // The clamps catch rounding that could step just past 0 or 1.
  return {p, std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// The win rate of each level averaged with its neighbours' (two at the ends of the range).
std::vector<double> MovingAverage(Results& r, int bot) {
  std::vector<double> rate, mean;
  for (int level = r.from; level <= r.to; ++level)
    rate.push_back(Figures(r, bot, 0, level).wins / static_cast<double>(r.seeds));
  for (size_t i = 0; i < rate.size(); ++i) {
    // The window is cut at the ends of the range. Rates of 0.9, 0.6 and 0.3 give means of 0.75,
    // 0.6 and 0.45, and a single level is its own mean.
    const size_t a = i == 0 ? 0 : i - 1, b = std::min(rate.size() - 1, i + 1);
    double sum = 0;
    for (size_t k = a; k <= b; ++k) sum += rate[k];
    mean.push_back(sum / static_cast<double>(b - a + 1));
  }
  return mean;
}

// --- the plot -------------------------------------------------------------------------------

struct Rgb {
  uint8_t r, g, b;
};

void Fill(SDL_Surface* s, int x, int y, int w, int h, Rgb c) {
  SDL_Rect rect{x, y, w, h};
  SDL_FillRect(s, &rect, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

// Steps one pixel at a time along the longer axis and stamps a square of the given width at each
// step, so steep lines have no holes.
void Line(SDL_Surface* s, int x0, int y0, int x1, int y1, Rgb c, int width, bool dashed) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    // Six steps drawn, six left out. The count starts anew with each call, so every segment of a
    // curve begins with a dash.
    if (dashed && (i / 6) % 2 == 1) continue;
    // With both ends on the same point steps is 0, and the test avoids dividing by it; one square
    // is still drawn.
    const int x = x0 + (steps ? (x1 - x0) * i / steps : 0);
    const int y = y0 + (steps ? (y1 - y0) * i / steps : 0);
    Fill(s, x - width / 2, y - width / 2, width, width, c);
  }
}

void Text(SDL_Surface* s, TTF_Font* font, const std::string& text, int x, int y, Rgb c,
          bool right = false) {
  // Without a font the plot is still drawn, just with no labels.
  if (!font) return;
  SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
  if (!t) return;
  // y is the middle of the text, so a label lines up with its grid line. With right set, x is its
  // right edge instead of its left.
  SDL_Rect at{right ? x - t->w : x, y - t->h / 2, t->w, t->h};
  SDL_BlitSurface(t, nullptr, s, &at);
  SDL_FreeSurface(t);
}

// Draws the grid, then one curve with its legend entry for each chosen bot and mode, and saves the
// picture as a PNG. False means that the surface could not be made or the file not written.
bool Plot(Results& r, const Options& o, const std::string& path) {
  constexpr int kW = 1400, kH = 640, kLeft = 70, kRight = 30, kTop = 60, kBottom = 60;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  Fill(s, 0, 0, kW, kH, {250, 250, 247});
  TTF_Font* font = nullptr;
  if (TTF_Init() == 0) font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14);
  const int plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
  const int levels = r.to - r.from + 1;
  auto xOf = [&](int level) {
    // Spreads the levels evenly over 1300 pixels: with levels 1 to 99, level 50 lies at 70 + 49 *
    // 1300 / 98 = 720. A single level goes in the middle, where the division would otherwise be by
    // zero.
    return kLeft + (levels == 1 ? plotW / 2 : (level - r.from) * plotW / (levels - 1));
  };
  // Screen y grows downwards, so the rate is turned round: 1 lies at 60, 0.5 at 320 and 0 at 580.
  auto yOf = [&](double rate) { return kTop + static_cast<int>((1.0 - rate) * plotH); };
  const Rgb grid{220, 220, 214}, ink{40, 40, 40};
  for (int p = 0; p <= 100; p += 20) {
    Fill(s, kLeft, yOf(p / 100.0), plotW, 1, grid);
    Text(s, font, std::to_string(p) + " %", kLeft - 8, yOf(p / 100.0), ink, true);
  }
  for (int level = r.from; level <= r.to; ++level) {
    // Lines at every tenth level and at the first one, so a range such as 3 to 8 still has a
    // labelled line.
    if (level % 10 != 0 && level != r.from) continue;
    Fill(s, xOf(level), kTop, 1, plotH, grid);
    Text(s, font, std::to_string(level), xOf(level) - 8, kTop + plotH + 16, ink);
  }
  Text(s, font, "level", kLeft + plotW / 2, kH - 16, ink);
  const Rgb colours[kBots] = {{30, 90, 200}, {226, 110, 20}};
  int legend = kLeft;
  // Campaign curves go first, so that the fresh curves lie on top where they cross.
  for (int mode = kModes - 1; mode >= 0; --mode) {
    for (int bot = 0; bot < kBots; ++bot) {
      if (!o.bots[bot] || !o.modes[mode]) continue;
      const Rgb c = colours[bot];
      // -1 means no point yet, so the first level draws no line. Real x values start at 70 and
      // cannot be mistaken for it.
      int lastX = -1, lastY = -1;
      for (int level = r.from; level <= r.to; ++level) {
        const double rate = Figures(r, bot, mode, level).wins / static_cast<double>(r.seeds);
        const int x = xOf(level), y = yOf(rate);
        // Colour tells the bots apart and style the modes: fresh is solid, 3 wide and has square
        // markers, campaign is dashed and 2 wide. The legend line below must use the same choice.
        if (lastX >= 0) Line(s, lastX, lastY, x, y, c, mode == 0 ? 3 : 2, mode == 1);
        if (mode == 0) Fill(s, x - 3, y - 3, 7, 7, c);
        lastX = x;
        lastY = y;
      }
      const std::string label = std::string(kBotNames[bot]) + " bot, " + kModeNames[mode];
      Line(s, legend, 24, legend + 30, 24, c, mode == 0 ? 3 : 2, mode == 1);
      Text(s, font, label, legend + 38, 24, ink);
      // Moves on just for curves that were drawn, so a bot or mode left out makes no gap in the
      // legend.
      legend += 230;
    }
  }
  Text(s, font, "wins of " + std::to_string(r.seeds) + " seeds", kW - kRight, 24, ink, true);
  const bool ok = tb::WritePngFile(s, path);
  if (font) TTF_CloseFont(font);
  TTF_Quit();
  SDL_FreeSurface(s);
  return ok;
}

// --- the table ------------------------------------------------------------------------------

std::string Cell(const LevelFigures& f, int seeds) {
  return std::to_string(f.wins) + "/" + std::to_string(seeds);
}

std::string Seconds(double s) {
  // LevelFigures holds -1 when a level was never won. The dash goes into the CSV as well, so that
  // column is not purely numeric.
  if (s < 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", s);
  return text;
}

// Three fallen castles, two runs out of lives and one undecided battle read "3c 2l 1?". The last
// part appears only if there is something undecided.
std::string Losses(const LevelFigures& f) {
  std::string out = std::to_string(f.castle) + "c " + std::to_string(f.lives) + "l";
  if (f.missing) {
    out += ' ';  // piece by piece: g++ 12 at -O3 misreads " " + a temporary (-Wrestrict)
    out += std::to_string(f.missing);
    out += '?';
  }
  return out;
}

// Writes the table to both streams, then the stages and the figures to md alone. Each header,
// separator and row loops over modes outside and bots inside with the same skip test; if one of
// them changed, the columns would no longer match their headings.
void WriteReport(Results& r, const Options& o, std::ostream& md, std::ostream& csv) {
  md << "# Difficulty report\n\n"
     << "Levels " << r.from << "–" << r.to << ", seeds " << r.firstSeed << "–"
     << r.firstSeed + r.seeds - 1
     << ". Fresh: each level alone from a fresh start. Campaign: one run per seed with "
        "carry-over. Losses: c castle fell, l out of lives, ? undecided.\n\n";
  md << "| level | stage";
  csv << "level,stage";
  for (int mode = 0; mode < kModes; ++mode)
    for (int bot = 0; bot < kBots; ++bot) {
      if (!o.bots[bot] || !o.modes[mode]) continue;
      const std::string name = std::string(kBotNames[bot]) + " " + kModeNames[mode];
      md << " | " << name << " wins | median win s | losses";
      csv << "," << name << " wins," << name << " median win s," << name << " castle," << name
          << " lives," << name << " undecided";
    }
  md << " |\n|---|---";
  csv << "\n";
  for (int mode = 0; mode < kModes; ++mode)
    for (int bot = 0; bot < kBots; ++bot)
      if (o.bots[bot] && o.modes[mode]) md << "|---|---|---";
  md << "|\n";
  for (int level = r.from; level <= r.to; ++level) {
    // Ten levels to a stage: level 10 is in stage 1, level 11 in stage 2 and level 99 in stage 10.
    const int stage = (level - 1) / 10 + 1;
    md << "| " << level << " | " << stage;
    csv << level << "," << stage;
    for (int mode = 0; mode < kModes; ++mode)
      for (int bot = 0; bot < kBots; ++bot) {
        if (!o.bots[bot] || !o.modes[mode]) continue;
        const LevelFigures f = Figures(r, bot, mode, level);
        md << " | " << Cell(f, r.seeds) << " | " << Seconds(f.medianWin) << " | " << Losses(f);
        csv << "," << f.wins << "," << Seconds(f.medianWin) << "," << f.castle << "," << f.lives
            << "," << f.missing;
      }
    md << " |\n";
    csv << "\n";
  }

  md << "\n## By stage (win rate over the stage's battles, with its 95 % interval)\n\n"
     << "| stage | levels";
  for (int mode = 0; mode < kModes; ++mode)
    for (int bot = 0; bot < kBots; ++bot)
      if (o.bots[bot] && o.modes[mode]) md << " | " << kBotNames[bot] << " " << kModeNames[mode];
  md << " |\n|---|---";
  for (int mode = 0; mode < kModes; ++mode)
    for (int bot = 0; bot < kBots; ++bot)
      if (o.bots[bot] && o.modes[mode]) md << "|---";
  md << "|\n";
  // Starts at the first level of the stage that holds r.from: 15 gives 14 / 10 * 10 + 1 = 11. The
  // next line cuts the stage to the measured range, here 15 to 20.
  for (int first = (r.from - 1) / 10 * 10 + 1; first <= r.to; first += 10) {
    const int lo = std::max(first, r.from), hi = std::min(first + 9, r.to);
    char head[64];
    std::snprintf(head, sizeof head, "| %d | %d–%d", (first - 1) / 10 + 1, lo, hi);
    md << head;
    for (int mode = 0; mode < kModes; ++mode)
      for (int bot = 0; bot < kBots; ++bot) {
        if (!o.bots[bot] || !o.modes[mode]) continue;
        int wins = 0;
        for (int level = lo; level <= hi; ++level) wins += Figures(r, bot, mode, level).wins;
        // The interval is taken over all battles of the stage together: ten levels with 10 seeds
        // each make 100 battles.
        const Interval i = Wilson(wins, (hi - lo + 1) * r.seeds);
        char mean[64];
        std::snprintf(mean, sizeof mean, " | %.1f %% (%.1f–%.1f)", 100 * i.rate, 100 * i.low,
                      100 * i.high);
        md << mean;
      }
    md << " |\n";
  }

  md << "\n## Figures\n\n";
  for (int bot = 0; bot < kBots; ++bot) {
    if (!o.bots[bot]) continue;
    if (o.modes[0]) {
      // One more than the most wins possible, so the first level always replaces it, even if every
      // battle was won. On a tie the earlier level is kept.
      int worst = r.seeds + 1, worstLevel = 0, biggestDrop = 0, dropAt = 0, total = 0;
      std::string below3, below7;
      for (int level = r.from; level <= r.to; ++level) {
        const int w = Figures(r, bot, 0, level).wins;
        total += w;
        if (w < worst) worst = w, worstLevel = level;
        // Compares in whole numbers to avoid rounding at the border. With 10 seeds, 2 wins give 20
        // < 30 and are listed, while 3 wins give 30 and are not.
        if (w * 10 < 3 * r.seeds) below3 += " " + std::to_string(level);
        if (level <= 20 && w * 10 < 7 * r.seeds) below7 += " " + std::to_string(level);
        if (level > r.from) {
          // Positive when this level was won less often than the one before. A rise gives a
          // negative number and is passed over.
          const int drop = Figures(r, bot, 0, level - 1).wins - w;
          if (drop > biggestDrop) biggestDrop = drop, dropAt = level;
        }
      }
      md << "- " << kBotNames[bot] << " bot, fresh: " << total << " wins of "
         << (r.to - r.from + 1) * r.seeds << " battles; fewest " << worst << "/" << r.seeds
         << " (level " << worstLevel << "); biggest fall from one level to the next "
         << biggestDrop * 100 / r.seeds << " points (to level " << dropAt << ")"
         << "; levels won less than 30 %:" << (below3.empty() ? " none" : below3)
         << "; levels 1–20 won less than 70 %:" << (below7.empty() ? " none" : below7);
      const std::vector<double> mean = MovingAverage(r, bot);
      double step = 0;
      int stepAt = std::min(r.from + 1, r.to);
      // mean[k] belongs to level r.from + k, so the step is named after the level it leads to.
      // Both directions count, unlike in the fall above.
      for (size_t k = 1; k < mean.size(); ++k)
        if (std::abs(mean[k] - mean[k - 1]) > step)
          step = std::abs(mean[k] - mean[k - 1]), stepAt = r.from + static_cast<int>(k);
      char steps[96];
      std::snprintf(steps, sizeof steps,
                    "; biggest step of the 3-level moving average %.1f points (%d to %d)",
                    100 * step, stepAt - 1, stepAt);
      md << steps;
      // A stage should open easier than the one before it closed.
      std::string harder;
      for (int first = 11; first <= r.to; first += 10) {
        // The level before a stage may lie outside the range, and reading its figures would index
        // wrongly. A range from 11 therefore starts comparing at level 21.
        if (first - 1 < r.from) continue;
        // Equal wins are listed too, since the new stage is then no easier.
        if (Figures(r, bot, 0, first).wins <= Figures(r, bot, 0, first - 1).wins)
          harder += " " + std::to_string(first);
      }
      md << "; stages opening no easier than the last closed, at level:"
         << (harder.empty() ? " none" : harder) << "\n";
    }
    if (o.modes[1]) {
      md << "- " << kBotNames[bot] << " bot, campaign: wins per seed";
      int sum = 0;
      for (int s = 0; s < r.seeds; ++s) {
        int wins = 0;
        for (int level = r.from; level <= r.to; ++level)
          wins += r.At(bot, 1, level, s).outcome == Outcome::Won;
        sum += wins;
        md << " " << wins;
      }
      char mean[48];
      std::snprintf(mean, sizeof mean, "; mean %.1f of %d\n", sum / static_cast<double>(r.seeds),
                    r.to - r.from + 1);
      md << mean;
    }
  }
}

// Reads the value but does not move past it; the caller adds to i itself. Text that is no number
// becomes 0, which main's range check refuses for each option read this way.
int Number(const char* value, const char* name) {
  if (!value) {
    std::fprintf(stderr, "difficulty_report: %s needs a value\n", name);
    std::exit(2);
  }
  return std::atoi(value);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Looks one argument ahead, null at the end. The text lambda steps over the value itself,
    // unlike Number.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto text = [&]() -> std::string {
      if (!value) {
        std::fprintf(stderr, "difficulty_report: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      ++i;
      return value;
    };
    if (arg == "--soak") {
      o.soak = text();
    } else if (arg == "--assets") {
      o.assets = text();
    } else if (arg == "--out") {
      o.out = text();
    } else if (arg == "--seeds") {
      o.seeds = Number(value, "--seeds"), ++i;
    } else if (arg == "--first-seed") {
      o.firstSeed = Number(value, "--first-seed"), ++i;
    } else if (arg == "--jobs") {
      o.jobs = Number(value, "--jobs"), ++i;
    } else if (arg == "--from") {
      o.from = Number(value, "--from"), ++i;
    } else if (arg == "--to") {
      o.to = Number(value, "--to"), ++i;
    } else if (arg == "--bots") {
      const std::string bots = text();
      // Searches for each name within the text, so the separator does not matter. Unknown names
      // are ignored, and a bot that is not named is switched off.
      for (int b = 0; b < kBots; ++b) o.bots[b] = bots.find(kBotNames[b]) != std::string::npos;
    } else if (arg == "--no-fresh") {
      o.modes[0] = false;
    } else if (arg == "--no-campaign") {
      o.modes[1] = false;
    } else {
      std::fprintf(stderr, "difficulty_report: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  // Must pass before the jobs and the result array are built, because their sizes and indices rest
  // on these numbers.
  if (o.from < 1 || o.to > 99 || o.from > o.to || o.seeds < 1 || o.firstSeed < 1 || o.jobs < 1) {
    std::fprintf(stderr, "difficulty_report: levels run from 1 to 99; seeds and jobs from 1\n");
    return 2;
  }
  // The shell would search PATH for a bare name without a slash; an absolute path names the file
  // relative to the current directory.
  o.soak = std::filesystem::absolute(o.soak).string();
  o.assets = std::filesystem::absolute(o.assets).string();

  // The long campaign runs first, so they do not finish last on their own.
  std::vector<Job> jobs;
  for (int bot = 0; bot < kBots; ++bot)
    for (int s = 0; s < o.seeds && o.modes[1] && o.bots[bot]; ++s)
      jobs.push_back({bot, 1, s, o.from, o.to});
  // One job per level, bot and seed. With the defaults that is 99 * 2 * 10 = 1980 fresh runs on
  // top of 20 campaign runs.
  for (int level = o.to; level >= o.from && o.modes[0]; --level)
    for (int bot = 0; bot < kBots; ++bot)
      for (int s = 0; s < o.seeds && o.bots[bot]; ++s) jobs.push_back({bot, 0, s, level, level});

  Results results;
  results.from = o.from;
  results.to = o.to;
  results.seeds = o.seeds;
  results.firstSeed = o.firstSeed;
  // Room for both bots and both modes even if some are switched off, since At counts them in any
  // case. The unused ones stay at Outcome::None.
  results.battles.resize(static_cast<size_t>(kBots * kModes * (o.to - o.from + 1) * o.seeds));
  std::atomic<size_t> next{0};
  std::atomic<size_t> done{0};
  std::mutex lock;
  const auto started = std::chrono::steady_clock::now();
  auto work = [&] {
    // Each worker takes the next free index until none is left. The increment is atomic, so no job
    // is run twice.
    for (size_t k = next++; k < jobs.size(); k = next++) {
      const Job& job = jobs[k];
      // Runs outside the lock. Under it the processes would run one after another, whatever the
      // number of jobs.
      const std::map<int, Battle> battles = RunJob(o, job);
      std::lock_guard<std::mutex> hold(lock);
      for (const auto& [level, b] : battles) {
        // Guards At, which does not check its bounds, against a level that was not asked for.
        if (level >= o.from && level <= o.to) results.At(job.bot, job.mode, level, job.seed) = b;
      }
      // Counted under the lock, so the progress lines come out in order.
      const size_t n = ++done;
      if (n % 50 == 0 || n == jobs.size())
        std::fprintf(stderr, "difficulty_report: %zu of %zu runs\n", n, jobs.size());
    }
  };
  std::vector<std::thread> workers;
  // No more threads than jobs, and none at all if every bot or mode is switched off.
  for (int w = 0; w < std::min<int>(o.jobs, static_cast<int>(jobs.size())); ++w)
    workers.emplace_back(work);
  // From here on the results are read without the lock, so all workers must have finished.
  for (std::thread& t : workers) t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::error_code ec;
  // An error is not reported here; it shows when the files inside the directory cannot be written.
  std::filesystem::create_directories(o.out, ec);
  const std::filesystem::path out(o.out);
  std::ofstream md(out / "difficulty.md"), csv(out / "difficulty.csv");
  WriteReport(results, o, md, csv);
  md << "\n" << jobs.size() << " runs in " << static_cast<int>(seconds) << " s.\n";
  // Closing flushes the last text, so the check further down also catches a write that fails at
  // the very end.
  md.close();
  csv.close();
  const std::string png = (out / "difficulty.png").string();
  // The tables are already on disk at this point, so a failed plot does not lose them.
  if (!Plot(results, o, png)) {
    std::fprintf(stderr, "difficulty_report: cannot write %s: %s\n", png.c_str(), SDL_GetError());
    return 1;
  }
  if (!md || !csv) {
    std::fprintf(stderr, "difficulty_report: cannot write the table in %s\n", o.out.c_str());
    return 1;
  }
  std::printf("%s\n%s\n%s\n", (out / "difficulty.md").c_str(), (out / "difficulty.csv").c_str(),
              png.c_str());
  return 0;
}
