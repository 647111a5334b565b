#!/bin/bash
# One end-to-end check of the game in a window: runs rickshaw under a virtual X display on a fresh data
# directory, saves a screenshot, then checks it with png_check.py.
#   run_e2e.sh RICKSHAW SHOT_NAME "RICKSHAW ARGS" "PNG_CHECK ARGS" ["PNG_CHECK ARGS" ...]
# Exit 77 (skipped) when no virtual display can be started.
set -u
rickshaw=$1 name=$2 args=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
# GL drivers keep allocations until exit: leak checks belong to the headless runs.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot="$work/$name.png"
# shellcheck disable=SC2086
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$rickshaw" --data-dir "$work/data" --quiet \
  --screenshot "$shot" $args
status=$?
if [ $status -ne 0 ]; then
  echo "rickshaw exited with $status"
  exit 1
fi
[ -f "$shot" ] || { echo "no screenshot was written"; exit 1; }
if [ -n "${RK_E2E_KEEP:-}" ]; then cp "$shot" "$RK_E2E_KEEP/"; fi
for check in "$@"; do
  # shellcheck disable=SC2086
  python3 "$here/png_check.py" "$shot" $check || { echo "check failed: $check"; exit 1; }
done
