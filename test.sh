#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs the whole test suite.
#   ./test.sh             the suite, warnings as errors, formatting checked
#   ./test.sh --sanitize  the same under AddressSanitizer + UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

build=build-test
flags=(-DTB_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags+=(-DTB_SANITIZE=ON -DTB_BUILD_BENCH=OFF)
fi

scripts/check_format.sh
scripts/check_layers.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
cmake --build "$build"

# Both compilers must build the project warning-free; clang's build is compiled, not run.
if [ "${1:-}" != "--sanitize" ]; then
  CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTB_WERROR=ON -DTB_BUILD_BENCH=OFF -DTB_BUILD_TOOLS=OFF >/dev/null
  cmake --build build-clang

  # Once more without the precompiled headers and with every test file a unit of its own,
  # compiled and not linked: a file that leans on the precompiled set, or on an include of
  # a neighbour in its test folder, fails here. Only the objects of the game and its tests
  # (no tools, benches or links), unoptimised, since this checks what each file includes.
  cmake -S . -B build-plain -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG= \
    -DCMAKE_C_FLAGS_DEBUG= -DTB_WERROR=ON -DTB_PCH=OFF -DTB_UNITY_TESTS=OFF \
    -DTB_BUILD_BENCH=OFF -DTB_BUILD_TOOLS=OFF >/dev/null
  mapfile -t objects < <(ninja -C build-plain -t targets all | sed -n 's/^\([^:]*\.o\): .*/\1/p')
  ninja -C build-plain "${objects[@]}"
fi

jobs=$(nproc)
(cd "$build" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j "$jobs")

# The browser build and its tests in headless chromium, wherever their Debian packages can
# be installed; the libraries built from source stay cached in ~/.cache between runs.
if [ "${1:-}" != "--sanitize" ]; then
  if scripts/web/build.sh --check; then
    scripts/web/build.sh
    # A second build with nothing changed must find nothing to do.
    again=$(scripts/web/build.sh)
    if ! grep -q "ninja: no work to do" <<<"$again"; then
      echo "$again"
      echo "test: a second web build with nothing changed did work" >&2
      exit 1
    fi
    tests/web/browser_test.py --page build-web --native "$build/tank-bastion"
  else
    echo "test: the browser build is skipped: its packages cannot be installed here"
  fi
fi
