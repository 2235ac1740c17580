#!/usr/bin/env bash
# Runs tesmar as a user would and checks its exit status (0 played, 1 runtime error, 2 usage error)
# and what it says: each case copies the content, changes one thing and plays; a refusal's first
# line on standard error names the file, the place and the reason.
# Usage: ExitStatuses.sh <path of tesmar> <content folder>
set -uo pipefail
tesmar="$1"
content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME EXPECTED_STATUS STREAM FRAGMENT SETUP [ARGS...]: SETUP runs in a fresh copy of the
# content; FRAGMENT must appear in the first line of stderr ("first-error"), anywhere on stderr
# ("stderr") or on stdout ("stdout").
check() {
  local name="$1" expected="$2" stream="$3" fragment="$4" setup="$5"
  shift 5
  rm -rf "$work/content" && cp -r "$content" "$work/content"
  (cd "$work/content" && eval "$setup")
  TESMAR_ROOT="$work" timeout 60 "$tesmar" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  local text
  case "$stream" in
    first-error) text="$(head -n 1 "$work/err")" ;;
    stderr) text="$(cat "$work/err")" ;;
    stdout) text="$(cat "$work/out")" ;;
  esac
  if [ "$status" -ne "$expected" ] || [[ "$text" != *"$fragment"* ]]; then
    echo "FAILED: $name: status $status (expected $expected), $stream lacks \"$fragment\""
    echo "--- stdout"; tail -n 20 "$work/out"; echo "--- stderr"; head -n 20 "$work/err"
    failures=$((failures + 1))
  fi
}

play=(--headless --seconds 120)
# Usage.
check "unknown option" 2 stderr "--frobnicate" "" --frobnicate
check "negative seconds" 2 stderr "--seconds" "" --seconds -1
check "unknown log level" 2 stderr "--log-level" "" --log-level loud
check "help documents the exit statuses" 0 stdout "Exit status: 0" "" --help
check "version" 0 stdout "tesmar 0." "" --version
check "a window for a dedicated server" 2 stderr "dedicated server" "" --net-mode dedicated --auto
# A run that plays.
check "default map" 0 stdout "match decided: Won" "" "${play[@]}"
check "select remapped" 0 stdout "auto player: sacrificed" \
  "sed -i 's/\"LeftMouseButton\"/\"SpaceBar\"/' Tesmar.project.json" "${play[@]}"
check "quiet log level" 0 stdout "match decided: Won" "" "${play[@]}" --log-level error
# Broken content: runtime errors, none of them a crash or a stall.
check "nesting without end" 1 first-error "Maps/Table.json: /actors/0/0/0" \
  "head -c 100000 /dev/zero | tr '\\0' '[' | sed 's/^/{\"actors\": /' > Maps/Table.json" "${play[@]}"
check "number beyond a double" 1 first-error \
  "Maps/Table.json: /worldSettings/properties/WorldZ: 1e400 is out of range" \
  "sed -i 's/\"WorldZ\": 50.0/\"WorldZ\": 1e400/' Maps/Table.json" "${play[@]}"
check "asset a symlink loop" 1 first-error "Meshes/SM_Cube.json: cannot resolve the path" \
  "ln -sf SM_Cube.json Meshes/SM_Cube.json" "${play[@]}"
check "asset a device" 1 first-error "Meshes/SM_Cube.json: resolves to /dev/zero, outside the content root" \
  "ln -sf /dev/zero Meshes/SM_Cube.json" "${play[@]}"
check "asset a directory" 1 first-error "Meshes/SM_Cube.json: not a regular file: a directory" \
  "rm Meshes/SM_Cube.json && mkdir Meshes/SM_Cube.json" "${play[@]}"
check "unknown key" 1 first-error "Tesmar.project.json: /ActionMappings/0/Key: unknown key LeftMouseButon" \
  "sed -i 's/\"LeftMouseButton\"/\"LeftMouseButon\"/' Tesmar.project.json" "${play[@]}"
check "no project" 1 stderr "TESMAR_ROOT is $work" "rm Tesmar.project.json" "${play[@]}"
# Odd rule values are played as the rules say; a trivial match is named in a warning.
check "objective that fails at once" 0 stderr \
  "Warning: Maps/Table.json: /worldSettings/properties/ObjectiveDefinitions/0/Duration: -1 s" \
  "sed -i '0,/\"Duration\": 30.0/s//\"Duration\": -1/' Maps/Table.json" "${play[@]}"
check "no templates" 0 stderr "Warning: Maps/Table.json: /worldSettings/properties/ObjectiveDefinitions: no mission" \
  "sed -i '/\"ObjectiveDefinitions\": \\[/,/^      \\]/c\\      \"ObjectiveDefinitions\": []' Maps/Table.json" "${play[@]}"
check "a billion initial missions" 0 stdout "match decided" \
  "sed -i 's/\"NumberOfInitialMission\": 2/\"NumberOfInitialMission\": 1000000000/' Maps/Table.json" "${play[@]}"
exit $((failures > 0))
