#!/usr/bin/env bash
# Publishes the bundled example as `make run` does, then plays the published
# script into docs/images/example.gif, the animation the README shows.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/run-example.sh" "$build" > /dev/null
mkdir -p "$root/docs/images"
"$build/src/slidewright-cli" render "$build/example/published/demo.rp" --video "$root/docs/images/example.gif" --fps 10
echo "Wrote docs/images/example.gif"
