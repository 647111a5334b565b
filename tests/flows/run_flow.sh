#!/usr/bin/env bash
# Runs one scenario headless on a fresh data directory, removed afterwards. A line "# args: ..." in the file
# adds options; further arguments after FLOW are passed to the game as well (--dump out.json, ...).
# Usage: run_flow.sh GAME FLOW [OPTION...]. The exit status is the game's.
set -euo pipefail
game=$1
flow=$2
shift 2
data=$(mktemp -d "${TMPDIR:-/tmp}/rickshaw-flow.XXXXXX")
trap 'rm -rf "$data"' EXIT
read -r -a args <<<"$(sed -n 's/^# args: //p' "$flow" | head -n 1)"
status=0
"$game" --headless --quiet --data-dir "$data" --script "$flow" "${args[@]}" "$@" || status=$?
exit "$status"
