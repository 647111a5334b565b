#!/usr/bin/env bash
# Runs one fuzz target for a fixed number of inputs from a fixed seed, starting from the seed corpus
# directories given after the count. New inputs go to a scratch directory that is removed afterwards; a
# crashing input is kept in the build directory and fails the test.
# Usage: run_fuzz.sh TARGET RUNS ARTIFACT_DIR SEED_DIR...
set -euo pipefail
target=$1 runs=$2 artifacts=$3
shift 3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/rk-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"
"$target" -runs="$runs" -seed=1 -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$scratch" "$@"
