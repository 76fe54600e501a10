/*
 * Parses the arguments after the program name, reports an error on stderr with status 2, answers
 * --help before --version on stdout with status 0, and otherwise returns the status of the run.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "build_info.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = tb::ParseCommandLine(args);
  if (auto* error = std::get_if<tb::CommandLineError>(&parsed)) {
    std::fprintf(stderr, "tank-bastion: %s\n", error->message.c_str());
    return 2;
  }
  const auto& options = std::get<tb::Options>(parsed);
  if (options.help) {
    std::fputs(tb::HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("tank-bastion %s\n", tb::build::kVersion);
    return 0;
  }
  return tb::Run(options);
}
