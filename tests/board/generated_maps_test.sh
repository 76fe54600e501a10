#!/usr/bin/env bash
# The shipped level maps are exactly what the map generator writes: each level's grade was
# measured against the boards it makes, so a generator change that is not followed by
# regenerating the maps (or maps edited by hand) leaves the campaign's curve unmeasured.
#   generated_maps_test.sh MAP_GENERATOR SOURCE_DIR
set -euo pipefail

generator=$1
maps=$2/assets/Maps
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$generator" "$scratch" >/dev/null
stale=()
for file in "$scratch"/Map*.json; do
  name=$(basename "$file")
  cmp -s "$file" "$maps/$name" || stale+=("$name")
done
if ((${#stale[@]})); then
  echo "generated_maps_test: these maps differ from what tools/map_generator writes (run" \
    "map_generator assets/Maps): ${stale[*]}" >&2
  exit 1
fi
shipped=$(find "$maps" -name 'Map*.json' | wc -l)
written=$(find "$scratch" -name 'Map*.json' | wc -l)
if ((shipped != written)); then
  echo "generated_maps_test: assets/Maps holds $shipped maps, the generator writes $written" >&2
  exit 1
fi
