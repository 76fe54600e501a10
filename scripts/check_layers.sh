#!/usr/bin/env bash
# Fails on any include that points up the layers: app -> scenes -> game -> art -> engine.
# A file may include its own layer and the layers below it, never one above.
# Inside engine/ the folders are layered too, from the bottom:
#   log math random text  ->  platform storage  ->  core image  ->  time
#   ->  input physics tween  ->  audio net render  ->  ui window  ->  frame
# A folder includes itself and lower rows only, never a folder of its own row; a new
# folder needs a row here before anything can include it. The engine includes no header
# of the product's either (the generated build_info.h): the game hands it what it needs.
# A system with a scene/ folder keeps its scene-free server outside it: there, no file
# includes anything of core/ or of any scene/ folder (the bridge to objects and
# components, and whatever reaches the engine core, lives in scene/).
# Inside game/ the folders are layered the same way, from the bottom:
#   progress screen  ->  ads run store  ->  board  ->  combat  ->  controls menus  ->  editor
#   ->  battle  ->  bot
# with one named exception: the battle's controller (game/battle/manager_controller.h),
# which every part of a battle reaches, may be included from any game folder.
#   scripts/check_layers.sh          the check
#   scripts/check_layers.sh --graph  which engine folder includes which (for reading)
#   scripts/check_layers.sh --order  the game's rows, bottom first (for reading)
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  case "$1" in
    engine) echo 0 ;;
    art) echo 1 ;;
    game) echo 2 ;;
    scenes) echo 3 ;;
    app) echo 4 ;;
    *) echo "" ;;
  esac
}

declare -A engine_rank=(
  [log]=0 [math]=0 [random]=0 [text]=0
  [platform]=1 [storage]=1
  [core]=2 [image]=2
  [time]=3
  [input]=4 [physics]=4 [tween]=4
  [audio]=5 [net]=5 [render]=5
  [ui]=6 [window]=6
  [frame]=7
)

declare -A game_rank=(
  [progress]=0 [screen]=0
  [ads]=1 [run]=1 [store]=1
  [board]=2
  [combat]=3
  [controls]=4 [menus]=4
  [editor]=5
  [battle]=6
  [bot]=7
)
game_exception="game/battle/manager_controller.h"

if [ "${1:-}" = "--order" ]; then
  for r in $(printf '%s\n' "${game_rank[@]}" | sort -un); do
    row=$(for k in "${!game_rank[@]}"; do
      if [ "${game_rank[$k]}" = "$r" ]; then echo "game/$k"; fi
    done | sort | tr '\n' ' ')
    echo "row $r: ${row% }"
  done
  echo "may be included from any game folder: $game_exception"
  exit 0
fi

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
  'engine/*.cpp' 'engine/*.h' 'art/*.cpp' 'art/*.h' 'game/*.cpp' 'game/*.h' \
  'scenes/*.cpp' 'scenes/*.h' 'app/*.cpp' 'app/*.h' |
  while read -r f; do [ -f "$f" ] && echo "$f"; done)

if [ "${1:-}" = "--graph" ]; then
  for f in "${files[@]}"; do
    case "$f" in engine/*) ;; *) continue ;; esac
    from=$(echo "$f" | cut -d/ -f2)
    if [ "$from" = "${f#engine/}" ]; then from="(top)"; fi
    { grep -ho '^#include "engine/[a-z_]*/' "$f" || true; } | sed 's|#include "engine/||; s|/$||' |
      while read -r to; do if [ "$to" != "$from" ]; then echo "$from -> $to"; fi; done
  done | sort | uniq -c | awk '{print $2, $3, $4, "(" $1 ")"}'
  exit 0
fi

# The engine folders that have a scene half.
declare -A has_scene=()
for f in "${files[@]}"; do
  case "$f" in engine/*/scene/*)
    folder=${f#engine/}
    has_scene[${folder%%/*}]=1
    ;;
  esac
done

bad=0

# Checks the includes file $1 makes inside its own tree ($2: engine or game) against the
# rows of the array named $3; an include of $4, when given, is allowed from anywhere.
check_rows() {
  local f=$1 tree=$2 exception=${4:-} folder own line target to theirs
  local -n rows=$3
  folder=${f#"$tree"/}
  folder=${folder%%/*}
  own=${rows[$folder]:-}
  if [ -z "$own" ]; then
    echo "layers: $f is in $tree/$folder/, which has no row in the $tree's order"
    bad=1
    return
  fi
  while IFS=: read -r line target; do
    to=${target#"$tree"/}
    to=${to%%/*}
    if [ "$to" = "$folder" ] || [ "$target" = "$exception" ]; then continue; fi
    theirs=${rows[$to]:-}
    if [ -z "$theirs" ]; then
      echo "layers: $f:$line includes $target, in $tree/$to/, which has no row in the $tree's order"
      bad=1
    elif [ "$theirs" -ge "$own" ]; then
      echo "layers: $f:$line includes $target; $tree/$to/ is not below $tree/$folder/"
      bad=1
    fi
  done < <(grep -no "^#include \"$tree/[^\"]*/[^\"]*\"" "$f" | sed 's/#include "//; s/"$//')
}

for f in "${files[@]}"; do
  case "$f" in
    engine/*/*)
      check_rows "$f" engine engine_rank
      folder=${f#engine/}
      folder=${folder%%/*}
      if [ -n "${has_scene[$folder]:-}" ] && [[ "$f" != engine/$folder/scene/* ]]; then
        while IFS=: read -r line target; do
          case "$target" in
            engine/core/* | engine/*/scene/*)
              echo "layers: $f:$line includes $target, but engine/$folder/ outside scene/ is the scene-free server"
              bad=1
              ;;
          esac
        done < <(grep -no '^#include "engine/[^"]*"' "$f" | sed 's/#include "//; s/"$//')
      fi
      while IFS=: read -r line target; do
        echo "layers: $f:$line includes $target, which is not the engine's"
        bad=1
      done < <(grep -no '^#include "[^"]*"' "$f" | grep -v ':#include "engine/' |
        sed 's/#include "//; s/"$//')
      ;;
    game/*/*)
      check_rows "$f" game game_rank "$game_exception"
      ;;
  esac
  from=$(rank "${f%%/*}")
  while IFS=: read -r line target; do
    to=$(rank "${target%%/*}")
    [ -z "$to" ] && continue
    if [ "$to" -gt "$from" ]; then
      echo "layers: $f:$line includes $target, a layer above ${f%%/*}/"
      bad=1
    fi
  done < <(grep -no '^#include "[^"]*"' "$f" | sed 's/#include "//; s/"$//')
done
exit $bad
