#!/bin/bash
# Frames per second of the career (scene 2) at 1280 x 720 under a virtual X display (software GL), pinned to
# two cores, at quality 2 (full render scale, outlines smoothed), the autopilot driving level 1 with the
# minimap in the top-right corner; then the same run with the minimap switched off. For each run: the fps
# over the measurement (--bench-fps, unpaced) and the frame times (--frame-stats: p50 is the median, p99 the
# slowest 1 %). The minimap's share of the frame is (on - off) / on of the median frame time.
# Goal: 60 fps with the minimap at most 25 % of the frame. The machine may be shared: repeat a run before
# trusting a figure.
#   bench/career_minimap_fps.sh BUILD_DIR [CORES (default 0,1)] [SECONDS (default 10)]
set -eu
build=${1:?build directory}
cores=${2:-0,1}
secs=${3:-10}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" taskset -c "$cores" \
    "$build/src/rickshaw" --quiet --data-dir "$data/$1" --scene 2 --autopilot --script "$data/$1.scn" \
    --bench-fps "$secs" --frame-stats 2>/dev/null | grep -E '^(bench|frame-stats: (busy|interval))'
}
for minimap in true false; do
  cat >"$data/minimap-$minimap.scn" <<SCN
set store Mode string "Career"
set store LevelSelect int 1
set store Unlockelvel int 1
set store Quality int 2
restart
wait 1
set Minimap.active $minimap
wait 600
SCN
  echo "== career, level 1, autopilot, quality 2, minimap $minimap"
  run "minimap-$minimap" || echo "(no figures: the run failed)"
done
