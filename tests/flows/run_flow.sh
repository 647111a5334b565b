#!/usr/bin/env bash
# Runs one scenario headless on a fresh data directory. A line "# args: ..." in the file adds options.
set -euo pipefail
game=$1
flow=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=$(sed -n 's/^# args: //p' "$flow" | head -n 1)
# shellcheck disable=SC2086
exec "$game" --headless --quiet --data-dir "$data" --script "$flow" $args
