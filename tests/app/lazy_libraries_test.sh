#!/usr/bin/env bash
# libcurl is mapped only by a run that goes online: `--version` and a headless run (which
# never uses the network) do not load it. SDL2_image, SDL2_mixer and SDL2_ttf are linked
# and appear in the loader's list of every run, which shows the check sees what it looks
# for.
#   lazy_libraries_test.sh GAME_BINARY
set -euo pipefail

game=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "lazy_libraries_test: $*" >&2
  exit 1
}

# The files the dynamic loader opens for a run, one name a line.
loaded() {
  LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/ld" "$game" "$@" >/dev/null 2>&1 || fail "$* exited $?"
  cat "$scratch"/ld.* | sed -n 's/.*file=\([^ ]*\) .*/\1/p' | sort -u
  rm -f "$scratch"/ld.*
}

for run in "--version" "--headless --frames 1 --data-dir $scratch/data --screenshot $scratch/shot.png"; do
  # shellcheck disable=SC2086
  libs=$(loaded $run)
  for lib in libSDL2_image libSDL2_mixer libSDL2_ttf; do
    grep -q $lib <<<"$libs" || fail "'$run' did not list the linked $lib"
  done
  if grep libcurl <<<"$libs"; then fail "'$run' loaded libcurl"; fi
  echo "lazy_libraries_test: '$run' loads $(wc -l <<<"$libs") libraries, libcurl not among them"
done
[ -s "$scratch/shot.png" ] || fail "no screenshot written"
