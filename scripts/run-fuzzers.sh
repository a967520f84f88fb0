#!/usr/bin/env bash
# Runs every fuzz target for a few seconds from its seed corpus (fuzz/corpus/NAME).
# New inputs go to a scratch copy, so the repository's corpus stays as it is;
# crash, leak and out-of-memory inputs stay in BUILD/crashes/ and their paths
# are printed, so a failure found here can be run again.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
crashes=$(cd "$build" && pwd)/crashes
mkdir -p "$crashes"

status=0
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  mkdir -p "$scratch/$name"
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$scratch/$name/"; fi
  echo "fuzzing $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -artifact_prefix="$crashes/$name-" \
      "$scratch/$name" > "$scratch/$name.log" 2>&1; then
    echo "fuzz target $name failed:"; tail -n 40 "$scratch/$name.log"
    for found in "$crashes/$name"-*; do
      [ -e "$found" ] && echo "input kept: $found (run: $target $found)"
    done
    status=1
  else
    grep -E "^Done|#[0-9]+.*DONE" "$scratch/$name.log" | tail -n 1 || true
  fi
done
exit $status
