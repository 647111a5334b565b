#!/bin/bash
# Frames per second of the desktop game at 1280 x 720 under a virtual X display (software GL), pinned to
# two cores: the boot scene and the menu scene through `rickshaw --bench-fps`, the 300-box test scene
# through render_bench; and the cold start to the first drawn frame. Goals: >= 60 fps; cold start to the
# first drawn frame <= 200 ms (median) on a quiet machine.
#   bench/desktop_fps.sh BUILD_DIR [CORES (default 0,1)] [SECONDS (default 5)]
set -eu
build=${1:?build directory}
cores=${2:-0,1}
secs=${3:-5}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() { SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" taskset -c "$cores" "$@"; }
echo "== boot scene (first start: the policy panel)"
run "$build/src/rickshaw" --quiet --data-dir "$data/boot" --bench-fps "$secs" 2>/dev/null
echo "== menu scene"
run "$build/src/rickshaw" --quiet --data-dir "$data/menu" --scene 1 --bench-fps "$secs" 2>/dev/null
echo "== 300-box test scene (render_bench)"
run "$build/bench/render_bench" --benchmark_counters_tabular=true 2>/dev/null
echo "== cold start to the first drawn frame (5 runs, fresh data directory each)"
for i in 1 2 3 4 5; do
  run "$build/src/rickshaw" --quiet --data-dir "$data/cold$i" --bench-fps 0.1 2>/dev/null | sed -n 's/.*first frame \([0-9.]*\) ms.*/\1 ms/p'
done
