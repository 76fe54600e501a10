#!/usr/bin/env bash
# Builds the Debian package of a build folder, has Debian's own checkers look at it
# (lintian on the package, appstreamcli on its metainfo: any error or warning fails),
# unpacks it into a scratch root with dpkg-deb -x (no root, nothing touches the system),
# checks what it holds and what it depends on, and runs the unpacked game headless from
# there.
#   deb_install_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "deb_install_test: $*" >&2
  exit 1
}

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/out/tank-bastion_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no tank-bastion_*.deb"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libcurl4 \
  libsqlite3-0 libssl3 libpugixml1v5 libc6 fonts-dejavu-core; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "not in section games"

lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian finds fault with the package"; }

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for f in usr/games/tank-bastion usr/share/tank-bastion/Maps/Map1.json \
  usr/share/tank-bastion/Maps/Map99.json usr/share/tank-bastion/Data/DataMapLevel.json \
  usr/share/applications/tank-bastion.desktop \
  usr/share/metainfo/com.tankbastion.game.metainfo.xml usr/share/man/man6/tank-bastion.6.gz \
  usr/share/doc/tank-bastion/copyright usr/share/doc/tank-bastion/changelog.gz; do
  [ -s "$root/$f" ] || fail "the package lacks $f"
done
for size in 48 64 96 128 192 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/tank-bastion.png"
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
  file "$icon" | grep -q "$size x $size" || fail "the ${size}x${size} icon is $(file -b "$icon")"
done
# Offline, so a machine without a network can run it.
metainfo="$root/usr/share/metainfo/com.tankbastion.game.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log" >&2; fail "appstreamcli finds fault with the metainfo file"; }
# The manual page lists every option --help does: both come from one table.
man_text=$(zcat "$root/usr/share/man/man6/tank-bastion.6.gz")
for option in $("$root/usr/games/tank-bastion" --help | grep -o '^  --[a-z-]*'); do
  grep -qF -- "${option//-/\\-}" <<<"$man_text" || fail "the manual page lacks $option"
done

# The installed layout finds its assets as ../share/tank-bastion from the binary.
out=$("$root/usr/games/tank-bastion" --headless --level 2 --seed 5 --frames 240 \
  --data-dir "$scratch/data" --state-out "$scratch/state.json") || fail "the game exited $?"
last=$(printf '%s\n' "$out" | tail -n 1)
[[ "$last" == 'summary: {"frames":240,'* ]] || fail "no summary line last: $last"
grep -q '"scene":"GameScene"' "$scratch/state.json" || fail "no battle: $(cat "$scratch/state.json")"
grep -q '"blocks":{"Brick":[1-9]' "$scratch/state.json" || fail "no board: $(cat "$scratch/state.json")"
echo "deb_install_test: $(basename "$deb") installs and runs; Depends: $depends"
