#!/bin/bash
# Frames per second of the desktop game at 1280 x 720 under a virtual X display (software GL), pinned to
# two cores: the boot scene, the menu scene, the endless run driven by the autopilot at quality 2 (full
# render scale, outlines smoothed by the edge strips) and 0 (scale 0.6, none), through `rickshaw
# --bench-fps`; the 300-box test scene at quality 2 and 5 through render_bench; and through cold_start.sh the cold start from exec to the
# first drawn frame (median of 15) and the endless run's frame time at quality 2 against 5.
# Goals: the endless run >= 90 fps unpaced at quality 2, quality 2 no slower than quality 5, the cold
# start <= 200 ms. The machine may be shared: repeat a run before trusting a figure.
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
for q in 2 0; do
  echo "== endless run, autopilot, quality $q"
  printf 'call Endlessgameplaymanger.Switchquality %s\nwait 600\n' "$q" >"$data/q$q.scn"
  run "$build/src/rickshaw" --quiet --data-dir "$data/endless$q" --scene 3 --autopilot --script "$data/q$q.scn" \
    --bench-fps "$secs" 2>/dev/null
done
echo "== 300-box test scene (render_bench)"
run "$build/bench/render_bench" --benchmark_counters_tabular=true 2>/dev/null
echo "== cold start and quality 2 vs 5 (bench/cold_start.sh)"
"$(dirname "$0")/cold_start.sh" "$build" "$cores" 15 "$secs"
