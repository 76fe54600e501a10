#include "app/command_line.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(CommandLine, ParsesHeadlessRun) {
  auto parsed = ParseCommandLine({"--headless", "--frames", "120", "--seed=7", "--data-dir", "d"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const auto& o = std::get<Options>(parsed);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "d");
}

TEST(CommandLine, RejectsBadArgumentsWithOneLine) {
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
  };
  for (const auto& args : bad) {
    auto parsed = ParseCommandLine(args);
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << args[0];
    EXPECT_EQ(std::get<CommandLineError>(parsed).message.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, HelpListsOnlyHonouredOptions) {
  std::string help = HelpText();
  EXPECT_NE(help.find("--headless"), std::string::npos);
  // Options whose feature is not built yet are unknown, not silently ignored.
  for (const auto& opt : {"--autoplay", "--replay"}) {
    if (help.find(opt) == std::string::npos) {
      EXPECT_TRUE(std::holds_alternative<CommandLineError>(ParseCommandLine({opt})));
    }
  }
}

}  // namespace
}  // namespace tb
