#!/usr/bin/env bash
# The frames around each scene change, and how soon the game is gone after a close, in a
# window on a virtual display (Xvfb, so Mesa's software GL):
#
#   tools/frames/scene_changes.sh build-test/tank-bastion [WxH] [OUT]
#
# Starts the game on a fresh data folder with --frame-times OUT.frames, taps title PLAY,
# PLAY, level 1, the battle's menu button, and the last three again, then sends SIGTERM
# (what closing the window does). For each change it prints the largest frame interval and
# work time among the 40 frames after the tap; then the time from SIGTERM to the process
# gone. The taps are the places of the buttons at 16:9. Needs xvfb, xdotool, util-linux.
# Run it on a quiet machine and say the load: a busy one slows the software GL's threads.
set -euo pipefail
bin=$(realpath "$1")
size=${2:-1280x720}
out=${3:-/tmp/scene-changes}
root=$(cd "$(dirname "$0")/../.." && pwd)
W=${size%x*}
H=${size#*x}
n=$((110 + RANDOM % 80))
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 "${size}x24" >/dev/null 2>&1 &
xvfb=$!
data=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$data"' EXIT
sleep 1
frames=$out.frames
DISPLAY=":$n" SDL_AUDIODRIVER=dummy unshare -n "$bin" --window "$size" --assets "$root/assets" \
  --data-dir "$data" --frame-times "$frames" >"$out.log" 2>&1 &
game=$!
sleep 3
tap() {
  DISPLAY=":$n" xdotool mousemove "$((($1 * W) / 1920))" "$((($2 * H) / 1080))" click 1
}
drawn() { echo $(($(wc -l <"$frames") - 1)); }
names=() marks=()
step() {
  names+=("$1")
  marks+=("$(drawn)")
  tap "$2" "$3"
  sleep "$4"
}
step "title -> menu" 960 719 2
step "menu -> levels" 960 553 2
step "level 1 -> battle" 509 403 3
step "battle -> menu" 494 90 2
step "again: menu -> levels" 960 553 2
step "again: level 1 -> battle" 509 403 3
step "again: battle -> menu" 494 90 2
start=$(date +%s%N)
kill -TERM "$game"
wait "$game" || true
gone=$(date +%s%N)
for i in "${!names[@]}"; do
  awk -v from="${marks[$i]}" -v name="${names[$i]}" '
    NR - 1 > from && NR - 1 <= from + 40 { if ($2 > mi) mi = $2; if ($3 > mw) mw = $3 }
    END { printf "%-26s largest interval %5.1f ms, largest work %5.1f ms\n", name, mi, mw }' "$frames"
done
awk -v a="$start" -v b="$gone" 'BEGIN { printf "gone %.1f ms after SIGTERM\n", (b - a) / 1e6 }'
grep -a '^summary' "$out.log" || true
