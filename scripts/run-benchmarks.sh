#!/usr/bin/env bash
# Runs every benchmark program, then every benchmark script under bench/.
set -euo pipefail
build=${1:-build-bench}
root=$(cd "$(dirname "$0")/.." && pwd)
for program in "$build"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "== ${program##*/}"
  "$program"
done
for script in "$root"/bench/*.sh; do
  [ -f "$script" ] || continue
  echo "== ${script##*/}"
  SW_BINARY_DIR="$build" bash "$script"
done
