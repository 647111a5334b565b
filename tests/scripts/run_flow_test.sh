#!/usr/bin/env bash
# The flow wrapper passes the game's exit status through and leaves no data directory behind, whether the
# flow passes or fails. Usage: run_flow_test.sh RUN_FLOW GAME
set -uo pipefail
run_flow=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp"
printf '# args: --seconds 0.1\nframes 2\nexpect scene 0\n' >"$work/pass.scn"
printf 'frames 2\nexpect scene 99\n' >"$work/fail.scn"
failed=0
check() {  # FLOW EXPECTED_STATUS
  TMPDIR="$work/tmp" "$run_flow" "$game" "$work/$1" >"$work/out" 2>&1
  local status=$?
  if [[ $status -ne $2 ]]; then
    echo "$1: exit status $status, expected $2"; cat "$work/out"; failed=1
  fi
  if [[ -n $(ls -A "$work/tmp") ]]; then
    echo "$1: left behind: $(ls -A "$work/tmp")"; failed=1
  fi
}
check pass.scn 0
check fail.scn 1
exit "$failed"
