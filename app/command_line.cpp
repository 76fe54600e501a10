/*
 * Turns the program's arguments into an Options value or a one-line error, and prints one option
 * table both as help text and as a manual page. Each table entry pairs a name and help with a
 * function that checks the value and writes it into Options. The parser looks up the entry,
 * settles whether a value belongs to it, calls that function, and refuses clashing combinations
 * after the last argument. A new entry thus reaches all three outputs at once, but its clashes
 * need their own check in the parser.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/input/input_record.h"
#include "engine/text/utf8.h"
#include "game/editor/map_code.h"

namespace tb {
namespace {

struct OptionSpec {
  const char* name;
  const char* argName;  // nullptr for a flag
  const char* help;
  // Gets the value as text, or an empty string for a flag. Nullopt means accepted; a string is the
  // whole message the user sees, so it names the option itself.
  std::function<std::optional<std::string>(Options&, const std::string&)> apply;
};

// Reads a whole number that must fill the text exactly. Empty text, a leading space or plus sign,
// and a value too large for T give nullopt, as does a minus sign when T is unsigned.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use and still reports success: "12x" reads
  // as 12 with ptr on the x, and the comparison with end refuses it.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> ParseDouble(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::istringstream in(text);
  double value = 0;
  in >> value;
  // Reading up to the end of the text sets eof, so "2.5" passes while "2.5s" stops at the s and is
  // refused. The finite test matters to --seconds, whose range comparisons would both be false for
  // a NaN.
  if (!in || !in.eof() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Built on the first call and not changed after, so the pointers FindSpec returns stay valid while
// the program runs. The order here is also the order in --help and the manual page.
const std::vector<OptionSpec>& Specs() {
  static const std::vector<OptionSpec> specs = {
      {"--data-dir", "DIR", "where preferences and data files live (default: XDG data home)",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         // The parser lets an empty value through, as in "--data-dir=", so the options that take a
         // path refuse it themselves.
         if (v.empty()) return "--data-dir needs a folder";
         o.dataDir = v;
         return std::nullopt;
       }},
      {"--assets", "DIR", "where the text resources are (default: assets/ next to the binary)",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "--assets needs a folder";
         o.assetsDir = v;
         return std::nullopt;
       }},
      {"--fullscreen", nullptr, "start in full screen (F11 toggles)",
       [](Options& o, const std::string&) -> std::optional<std::string> {
         o.fullscreen = true;
         return std::nullopt;
       }},
      {"--window", "WxH", "window size in pixels (default 1280x720)",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto x = v.find('x');
         if (x == std::string::npos) return "--window takes WxH, for example 1280x720";
         // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2"
         // for the height, which ParseNumber refuses.
         auto w = ParseNumber<int>(v.substr(0, x));
         auto h = ParseNumber<int>(v.substr(x + 1));
         if (!w || !h || *w < 160 || *h < 90 || *w > 16384 || *h > 16384)
           return "--window takes WxH between 160x90 and 16384x16384";
         o.window = std::make_pair(*w, *h);
         return std::nullopt;
       }},
      {"--headless", nullptr, "no window and no sound; fixed 1/60 s frames, as fast as possible",
       [](Options& o, const std::string&) -> std::optional<std::string> {
         o.headless = true;
         return std::nullopt;
       }},
      {"--level", "N", "store \"State\" = N and open the battle of level N (1 to 99)",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto n = ParseNumber<int>(v);
         if (!n || *n < 1 || *n > 99) return "--level takes a level from 1 to 99";
         o.level = *n;
         // Replaces the list, so a repeated option leaves just its last value. A recording stores
         // this list and a replay passes it back through ParseCommandLine, so it must stay in a
         // form the parser accepts.
         o.startArgs = {"--level", std::to_string(*n)};
         return std::nullopt;
       }},
      {"--editor", nullptr, "open the battle scene in map-editor mode",
       [](Options& o, const std::string&) -> std::optional<std::string> {
         o.editor = true;
         o.startArgs = {"--editor"};
         return std::nullopt;
       }},
      {"--map-code", "CODE",
       "open a battle on the shared map of CODE (or of a page address with map=)",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         // Decoded here just to refuse a bad code before the run opens anything; the text is what
         // is kept, so a recording can store it.
         const MapCodeResult read = DecodeMapCode(v);
         if (!read) return "--map-code: " + read.error;
         o.mapCode = v;
         o.startArgs = {"--map-code", v};
         return std::nullopt;
       }},
      {"--map-code-of", "FILE", "print the map code of a map file (JSON) and exit",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "--map-code-of needs a file";
         o.mapCodeOf = v;
         return std::nullopt;
       }},
      {"--seed", "S", "seed of every random draw",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto s = ParseNumber<uint64_t>(v);
         if (!s) return "--seed takes a whole number from 0 to 18446744073709551615";
         o.seed = *s;
         return std::nullopt;
       }},
      {"--frames", "F", "stop after F frames of 1/60 s",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto f = ParseNumber<int64_t>(v);
         // Zero is accepted and ends the run before its first frame. A negative number parses, the
         // type being signed, and is refused here.
         if (!f || *f < 0 || *f > kMaxRunFrames)
           return "--frames takes a whole number of frames from 0 to " +
                  std::to_string(kMaxRunFrames);
         o.frames = *f;
         return std::nullopt;
       }},
      {"--seconds", "S", "stop after S seconds of frames (1/60 s each, whatever the time scale)",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         auto s = ParseDouble(v);
         // Compared in frames, so --seconds and --frames share one limit: 2.5 seconds counts as
         // 150 frames.
         if (!s || *s < 0 || *s * 60.0 > static_cast<double>(kMaxRunFrames))
           return "--seconds takes a number of seconds from 0 to " +
                  std::to_string(kMaxRunFrames / 60);
         o.seconds = *s;
         return std::nullopt;
       }},
      {"--autoplay", nullptr, "a built-in bot drives the player's tank",
       [](Options& o, const std::string&) -> std::optional<std::string> {
         o.autoplay = true;
         return std::nullopt;
       }},
      {"--novice", nullptr, "the bot of --autoplay plays as a new player would",
       [](Options& o, const std::string&) -> std::optional<std::string> {
         o.novice = true;
         return std::nullopt;
       }},
      {"--players", "N", "1 or 2 tanks defend the castle (kept as the menu's choice)",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v != "1" && v != "2") return "--players takes 1 or 2";
         o.players = v == "1" ? 1 : 2;
         return std::nullopt;
       }},
      {"--partner", "WHO", "bot: the built-in bot drives player two (with --players 2)",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v != "bot") return "--partner takes bot";
         o.partnerBot = true;
         return std::nullopt;
       }},
      {"--replay", "FILE", "play back recorded input",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "--replay needs a file";
         o.replayFile = v;
         return std::nullopt;
       }},
      {"--record", "FILE", "record input",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "--record needs a file";
         o.recordFile = v;
         return std::nullopt;
       }},
      {"--screenshot", "FILE", "write a PNG of the last frame (works with --headless)",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "--screenshot needs a file";
         o.screenshotFile = v;
         return std::nullopt;
       }},
      {"--state-out", "FILE", "write the state at the end of the run as JSON",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "--state-out needs a file";
         o.stateOutFile = v;
         return std::nullopt;
       }},
      {"--frame-times", "FILE",
       "a window's frames: each one's interval and work time to FILE, p50/p99/max in the "
       "summary line",
       [](Options& o, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "--frame-times needs a file";
         o.frameTimesFile = v;
         return std::nullopt;
       }},
      {"--version", nullptr, "print the version and exit",
       [](Options& o, const std::string&) -> std::optional<std::string> {
         o.version = true;
         return std::nullopt;
       }},
      {"--help", nullptr, "print this help and exit",
       [](Options& o, const std::string&) -> std::optional<std::string> {
         o.help = true;
         return std::nullopt;
       }},
  };
  return specs;
}

const OptionSpec* FindSpec(const std::string& name) {
  for (const auto& spec : Specs()) {
    if (name == spec.name) return &spec;
  }
  return nullptr;
}

}  // namespace

// Reads from left to right and stops at the first error. An option may be repeated, the later
// value overwriting the earlier. The combination checks wait for the last argument, so the order
// of the options makes no difference to them.
std::variant<Options, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Splits at the first equals sign, and only behind two dashes, so "--map-code=page?map=X"
    // gives the value "page?map=X" with its own equals sign intact.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const OptionSpec* spec = FindSpec(name);
    if (!spec) return CommandLineError{"unknown option: " + Abridged(args[i]) + " (try --help)"};
    std::string value;
    if (spec->argName) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        // Takes the next argument whatever it looks like: "--record --headless" records to a file
        // named --headless. Advancing i keeps the loop from reading the value as an option.
        value = args[++i];
      } else {
        return CommandLineError{name + " needs a value: " + spec->argName};
      }
    } else if (inlineValue) {
      return CommandLineError{name + " takes no value"};
    }
    if (auto error = spec->apply(options, value)) return CommandLineError{*error};
  }
  if (options.frames && options.seconds) {
    return CommandLineError{"--frames and --seconds cannot be used together"};
  }
  if (options.window && options.fullscreen) {
    return CommandLineError{"--window and --fullscreen cannot be used together"};
  }
  if (options.level && options.editor) {
    return CommandLineError{"--level and --editor cannot be used together"};
  }
  if (!options.mapCode.empty() && (options.level || options.editor)) {
    return CommandLineError{"--map-code opens its own battle; drop --level and --editor"};
  }
  // A recording's meta line restores the start, the seed and the bot's input; that clash
  // is checked once the file is read, since a hand-written script has no meta line.
  if (!options.frameTimesFile.empty() && options.headless) {
    return CommandLineError{"--frame-times times a window's frames; drop --headless"};
  }
  if (options.novice && !options.autoplay) {
    return CommandLineError{"--novice sets how the bot of --autoplay plays; add --autoplay"};
  }
  // An unset players compares unequal to 2, so leaving --players out is refused just like
  // --players 1.
  if (options.partnerBot && options.players != 2) {
    return CommandLineError{"--partner bot drives player two; add --players 2"};
  }
  // The run loads the recorded preferences first and stores --players after them, which would
  // overwrite the recorded mode. As --partner bot needs --players 2, this check keeps it out of
  // replays too.
  if (!options.replayFile.empty() && options.players) {
    return CommandLineError{"--replay restores the recorded play mode; drop --players"};
  }
  if (!options.replayFile.empty() && options.autoplay) {
    return CommandLineError{"--replay carries the bot's input; drop --autoplay"};
  }
  return options;
}

std::string HelpText() {
  std::ostringstream out;
  out << "usage: tank-bastion [options]\n";
  for (const auto& spec : Specs()) {
    std::string left = std::string("  ") + spec.name;
    if (spec.argName) left += std::string(" ") + spec.argName;
    // Lines the help up at column 24: "  --data-dir DIR" is 16 characters and gets 8 spaces.
    // Longer entries take the other branch, since resize would cut off their end.
    if (left.size() < 24)
      left.resize(24, ' ');
    else
      left += "  ";
    out << left << spec.help << "\n";
  }
  return out.str();
}

namespace {

// Text as roff prints it: hyphens as hyphens rather than dashes, backslashes kept, and no
// line taken for a request.
std::string Roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // Tested after escaping and on the first character alone, so each text passed in has to be a
  // single line.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

// The fixed text is already roff, its hyphens escaped by hand; just the version and the table's
// strings go through Roff.
std::string ManPage(const std::string& version) {
  std::ostringstream out;
  out << ".TH TANK\\-BASTION 6 \"\" \"tank\\-bastion " << Roff(version) << "\" \"Games\"\n"
      << ".SH NAME\n"
      << "tank\\-bastion \\- top\\-down tank battle: defend the castle\n"
      << ".SH SYNOPSIS\n"
      << ".B tank\\-bastion\n"
      << "[\\fIoptions\\fR]\n"
      << ".SH DESCRIPTION\n"
      << "Defend your castle against twenty enemy tanks a level on a 56 \\(mu 56 tile board.\n"
      << "Shoot brick walls away a quarter at a time, hide under trees, pick up power\\-ups\n"
      << "and fight through 99 levels unlocked one after another, or paint a map of your own\n"
      << "in the editor and play it at once. Arrow keys drive, Space fires, Escape pauses;\n"
      << "mouse, touch and gamepads play too.\n"
      << ".SH OPTIONS\n";
  for (const auto& spec : Specs()) {
    // The line breaks carry meaning: .TP takes the next line, the bold name with its italic value,
    // as the tag, and the help on the line below becomes the indented body.
    out << ".TP\n.B " << Roff(spec.name);
    if (spec.argName) out << " \\fI" << Roff(spec.argName) << "\\fR";
    out << "\n" << Roff(spec.help) << "\n";
  }
  out << ".SH FILES\n"
      << ".TP\n.I ~/.local/share/tank\\-bastion/\n"
      << "Progress, high scores and settings (preferences.sqlite), the level catalogue and the\n"
      << "maps made in the editor; under \\fB$XDG_DATA_HOME\\fR when that is set, or in the\n"
      << "folder given with \\fB\\-\\-data\\-dir\\fR.\n"
      << ".TP\n.I network.json\n"
      << "In the same folder: what the game may fetch. Nothing is fetched unless it says so.\n";
  return out.str();
}

}  // namespace tb
