// Writes the game's manual page (roff, section 6), made from the command line's own table.
//   man_page OUT.6
#include <cstdio>
#include <fstream>

#include "app/command_line.h"
#include "build_info.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: man_page OUT.6\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << tb::ManPage(tb::build::kVersion);
  out.close();
  if (!out) {
    std::fprintf(stderr, "man_page: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
