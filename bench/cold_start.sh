#!/bin/bash
# Cold start of the desktop game under a virtual X display: the wall-clock time from the exec of the game
# binary to its first buffer swap, over RUNS starts (fresh data directory each), median reported. The moment
# is taken by the shell that execs the binary and handed over with --first-frame-since; the game prints the
# elapsed milliseconds at its first swap and quits. Then the endless run's frame time at quality 2 and 5, the
# same way: the two qualities interleaved over RUNS runs of `--bench-fps`, medians of their frame times.
# Goals: cold start <= 200 ms on a quiet machine; quality 2 no slower than quality 5.
#   bench/cold_start.sh BUILD_DIR [CORES (default 0,1)] [RUNS (default 15)] [SECONDS per frame-time run (default 3)]
set -eu
build=${1:?build directory}
cores=${2:-0,1}
runs=${3:-15}
secs=${4:-3}
game=$(realpath "$build/src/rickshaw")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
median() {
  sort -n | awk -v what="$1" '{v[NR]=$1} END {
    if (NR == 0) { print what ": no figures"; exit 1 }
    printf "%s: median %.2f (min %.2f, max %.2f, %d runs)\n", what, v[int((NR+1)/2)], v[1], v[NR], NR }'
}
run() { SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$@"; }

echo "== cold start, exec to the first drawn frame (ms)"
for i in $(seq 1 "$runs"); do
  # The clock is read by the shell that then becomes taskset, which becomes the game: no fork in between.
  run sh -c 'exec taskset -c "$1" "$2" --quiet --data-dir "$3" --first-frame-since "$(date +%s%N)"' \
    cold "$cores" "$game" "$data/cold$i" 2>/dev/null |
    sed -n 's/^first frame after \([0-9.]*\) ms.*/\1/p'
done | median "cold start ms"

echo "== endless run, autopilot, frame time at quality 2 and 5 (ms per frame, interleaved)"
for q in 2 5; do printf 'call Endlessgameplaymanger.Switchquality %s\nwait 600\n' "$q" >"$data/q$q.scn"; done
for i in $(seq 1 "$runs"); do
  for q in 2 5; do
    fps=$(run taskset -c "$cores" "$game" --quiet --data-dir "$data/q$q-$i" --scene 3 --autopilot \
      --script "$data/q$q.scn" --bench-fps "$secs" 2>/dev/null | sed -n 's/.* = \([0-9.]*\) fps.*/\1/p')
    [[ -n $fps ]] && awk -v q="$q" -v f="$fps" 'BEGIN {printf "%s %.4f\n", q, 1000 / f}'
  done
done >"$data/frames"
for q in 2 5; do awk -v q="$q" '$1 == q {print $2}' "$data/frames" | median "quality $q ms per frame"; done
