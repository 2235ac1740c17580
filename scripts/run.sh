#!/usr/bin/env bash
# Builds the game and runs its main job on the default map. Extra arguments go to `tesmar`
# (see `tesmar --help`). The build is quiet: its log goes to build/run-build.log and is shown only
# when the build fails, so that what follows is the game's own output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
mkdir -p build
log=build/run-build.log
if ! { cmake --preset default && cmake --build --preset default -j "$(nproc)" --target tesmar; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed (log: $log)" >&2
  exit 1
fi
exec build/default/app/tesmar "$@"
