#!/usr/bin/env bash
# Runs every fuzz target for a few seconds from its seed corpus (fuzz/corpus/NAME),
# up to FUZZ_JOBS targets side by side (default 4).
# New inputs go to a scratch copy, so the repository's corpus stays as it is;
# crash, leak and out-of-memory inputs stay in BUILD/crashes/ and their paths
# are printed, so a failure found here can be run again.
#
# The memory limits are a margin above the program's own caps (see "Limits
# on outside data" in docs/architecture.md): one allocation may take 64 MB,
# four times the largest buffer a parser may fill (a 16 MB document; a PNG
# chunk may claim 8 MB), and the process 512 MB, twice the 256 MB the tool
# runs under in the integration scripts, as the sanitizer's quarantine and the
# fuzzer's own tables add to what the tool holds.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-5}
jobs=${FUZZ_JOBS:-4}
rss_limit_mb=512
malloc_limit_mb=64
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
# The targets' scratch files go in here too, whichever way a target ends.
mkdir -p "$scratch/tmp"
export TMPDIR="$scratch/tmp"
trap 'rm -rf "$scratch"' EXIT
crashes=$(cd "$build" && pwd)/crashes
mkdir -p "$crashes"

fuzz_one() {
  local target=$1 name=${1##*/fuzz_}
  mkdir -p "$scratch/$name"
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$scratch/$name/"; fi
  if "$target" -max_total_time="$seconds" -rss_limit_mb=$rss_limit_mb -malloc_limit_mb=$malloc_limit_mb \
      -artifact_prefix="$crashes/$name-" "$scratch/$name" > "$scratch/$name.log" 2>&1; then
    echo ok > "$scratch/$name.status"
  else
    echo failed > "$scratch/$name.status"
  fi
}

names=()
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  names+=("${target##*/fuzz_}")
  echo "fuzzing ${target##*/fuzz_} for ${seconds}s"
  fuzz_one "$target" &
done
wait

status=0
for name in "${names[@]}"; do
  if [ "$(cat "$scratch/$name.status")" = ok ]; then
    echo "$name: $(grep -E '^Done [0-9]+ runs' "$scratch/$name.log" | tail -n 1)"
  else
    echo "fuzz target $name failed:"; tail -n 40 "$scratch/$name.log"
    for found in "$crashes/$name"-*; do
      [ -e "$found" ] && echo "input kept: $found (run: $build/fuzz/fuzz_$name $found)"
    done
    status=1
  fi
done
exit $status
