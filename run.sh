#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game and starts it.
# Extra arguments go to the game, e.g. ./run.sh --level 3
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTB_BUILD_TESTS=OFF -DTB_BUILD_BENCH=OFF >/dev/null
cmake --build build --target tank-bastion
exec build/tank-bastion "$@"
