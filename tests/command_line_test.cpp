/*
 * Checks that command line arguments become either an Options value or a CommandLineError, and
 * that the help text and the parser know the same options.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tb {
namespace {

TEST(CommandLine, ParsesHeadlessRun) {
  // A value may follow as its own argument or after an equals sign; both forms appear here.
  auto parsed = ParseCommandLine({"--headless", "--frames", "120", "--seed=7", "--data-dir", "d"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const auto& o = std::get<Options>(parsed);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "d");
}

TEST(CommandLine, RejectsBadArgumentsWithOneLine) {
  // The rows cover an unknown option, missing, negative and non-numeric values, a value given to a
  // flag, and options that exclude or need one another.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--frames"},
      {"--frames", "-1"},
      {"--frames", "x"},
      {"--seed", "-3"},
      {"--seconds", "nan"},
      {"--frames", "1", "--seconds", "1"},
      {"--headless=1"},
      {"--novice"},
      {"--map-code", "not-a-code"},
      {"--map-code", "B", "--level", "3"},
      {"--players", "3"},
      {"--partner", "bot"},  // player two needs --players 2
      {"--players", "2", "--partner", "friend"},
  };
  for (const auto& args : bad) {
    auto parsed = ParseCommandLine(args);
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << args[0];
    EXPECT_EQ(std::get<CommandLineError>(parsed).message.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, HelpListsEveryOptionOfTheInterfaceAndEachOneParses) {
  // The stable interface as users and tools rely on it.
  const std::set<std::string> interface = {
      "--data-dir", "--assets",      "--fullscreen", "--window",  "--headless",   "--level",
      "--editor",   "--seed",        "--frames",     "--seconds", "--autoplay",   "--replay",
      "--record",   "--screenshot",  "--state-out",  "--version", "--help",       "--novice",
      "--map-code", "--map-code-of", "--players",    "--partner", "--frame-times"};
  std::set<std::string> listed;
  std::string help = HelpText();
  // Skips the line break and two spaces with at + 3. If such a line holds "--seed N" and at is 0,
  // end is 9, and 9 - 0 - 3 = 6 characters give "--seed".
  for (size_t at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1)) {
    size_t end = help.find_first_of(" \n", at + 3);
    listed.insert(help.substr(at + 3, end - at - 3));
  }
  EXPECT_EQ(listed, interface);
  for (const std::string& option : listed) {
    auto parsed = ParseCommandLine({option});
    // A bare option may still be refused, such as --frames without its number; the test fails just
    // for an option the parser does not know.
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
      EXPECT_EQ(error->message.find("unknown option"), std::string::npos) << error->message;
    }
  }
}

}  // namespace
}  // namespace tb
