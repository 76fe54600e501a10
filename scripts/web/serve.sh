#!/usr/bin/env bash
# Serves the browser build (build-web/, from scripts/web/build.sh) on 127.0.0.1 and prints
# the address to open.   scripts/web/serve.sh [--port N] [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/../.."
port=0
folder=build-web
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=$2; shift 2 ;;
    *) folder=$1; shift ;;
  esac
done
if [ ! -f "$folder/index.html" ]; then
  echo "serve: no page in $folder (build it with scripts/web/build.sh)" >&2
  exit 1
fi
exec python3 scripts/web/serve.py "$folder" --port "$port"
