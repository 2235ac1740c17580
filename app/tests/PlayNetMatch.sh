#!/usr/bin/env bash
# Plays the default map over UDP on this machine: a listen server on a free port and one client,
# each with its automatic player, in real time. Checks that the client joins as Angel, that its
# sacrifice reaches the server and completes its objective there, and that both end well.
# Usage: PlayNetMatch.sh <path of tesmar>
set -euo pipefail
tesmar="$1"
logs="$(mktemp -d)"
trap 'kill "${server:-}" 2>/dev/null || true; rm -rf "$logs"' EXIT

# The log exists before the server starts, so polling it never races the redirection.
: >"$logs/server"
"$tesmar" --headless --net-mode listen --port 0 --seconds 25 >"$logs/server" 2>&1 &
server=$!
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/^Listening on port \([0-9]*\)$/\1/p' "$logs/server")"
  [ -n "$port" ] && break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "the server did not listen:"; cat "$logs/server"; exit 1
fi

status=0
"$tesmar" --headless --net-mode client --port "$port" --seconds 20 >"$logs/client" 2>&1 || status=$?
wait "$server" || status=$?

expect() {
  if ! grep -q -- "$2" "$logs/$1"; then
    echo "the $1 did not print \"$2\":"; cat "$logs/$1"; status=1
  fi
}
expect server "plays Angel"
expect server "(Angel): objective completed #"
expect client "plays Angel"
expect client "auto player: sacrificed"
expect client "(Angel): objective completed #"
[ "$status" -eq 0 ] || { echo "--- server"; cat "$logs/server"; echo "--- client"; cat "$logs/client"; }
exit "$status"
