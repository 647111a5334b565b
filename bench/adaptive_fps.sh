#!/bin/bash
# The frame-rate governor under load: the endless run driven by the autopilot, paced to 60 fps at
# 1280 x 720 under a virtual X display (software GL), on one core and on two (taskset), at every quality
# level 0..5. For each run the game prints (--frame-stats) the busy-time and frame-interval percentiles after
# the first second, the render scales, anti-aliasing and rate cap the governor chose with the second each
# took effect, and the second of its last change (settled) with the percentiles from then on. Where the
# machine holds 60 fps nothing is lowered; where it cannot, the scale goes down towards 0.5 (several steps
# at once when far over), then anti-aliasing goes ("no-aa"), then the rate is capped at a steady 30
# ("@30fps"), and last the scale goes below 0.5, to 0.35. The machine may be shared: repeat a run before
# trusting it.
#   [QUALITIES="0 1 2 3 4 5"] bench/adaptive_fps.sh BUILD_DIR [SECONDS (default 20)] [CORE SETS (default "0 0,1")]
set -eu
build=${1:?build directory}
secs=${2:-20}
core_sets=${3:-"0 0,1"}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for cores in $core_sets; do
  for q in ${QUALITIES:-0 1 2 3 4 5}; do
    echo "== cores $cores, quality $q"
    printf 'call Endlessgameplaymanger.Switchquality %s\nwait %s\n' "$q" "$secs" >"$data/q.scn"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" taskset -c "$cores" \
      "$build/src/rickshaw" --quiet --data-dir "$data/run-$cores-$q" --scene 3 --autopilot \
      --script "$data/q.scn" --frame-stats 2>/dev/null | grep '^frame-stats' || echo "(no figures: the run failed)"
    rm -rf "$data/run-$cores-$q"
  done
done
