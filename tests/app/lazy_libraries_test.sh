#!/usr/bin/env bash
# A run maps libcurl, SDL2_mixer, SDL2_image and SDL2_ttf only when it goes online, opens
# a sound device, writes or decodes a picture or draws text: `--version` and a headless run
# load none of them, and a headless run that writes a screenshot loads SDL2_image and
# SDL2_ttf (which shows the check sees libraries loaded while the game runs, not only those
# of the link line).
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

lazy="libcurl|libSDL2_mixer|libSDL2_image|libSDL2_ttf"
for run in "--version" "--headless --frames 1 --data-dir $scratch/data"; do
  # shellcheck disable=SC2086
  libs=$(loaded $run)
  [ -n "$libs" ] || fail "no loader output for $run"
  if grep -E "$lazy" <<<"$libs"; then fail "'$run' loaded the libraries above"; fi
  echo "lazy_libraries_test: '$run' loads $(wc -l <<<"$libs") libraries"
done

libs=$(loaded --headless --frames 1 --data-dir "$scratch/data" --screenshot "$scratch/shot.png")
for lib in libSDL2_image libSDL2_ttf; do
  grep -q $lib <<<"$libs" || fail "a screenshot did not load $lib"
done
[ -s "$scratch/shot.png" ] || fail "no screenshot written"
echo "lazy_libraries_test: a screenshot loads SDL2_image and SDL2_ttf when it needs them"
