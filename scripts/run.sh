#!/usr/bin/env bash
# Builds the game and runs its main job on the default map. Extra arguments go to `tesmar`
# (see `tesmar --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tesmar
exec build/default/app/tesmar "$@"
