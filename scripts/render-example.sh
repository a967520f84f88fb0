#!/usr/bin/env bash
# Publishes the bundled example into a folder as `make run` does, then plays
# the published script into docs/images/example.gif, the animation the
# README shows.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
cli="$build/src/slidewright-cli"
demo=$(bash "$root/scripts/make-example.sh" "$build")
mkdir -p "$build/example/published"
"$cli" publish "$demo" --to "$build/example/published/demo.rp" --yes > /dev/null
mkdir -p "$root/docs/images"
"$cli" render "$build/example/published/demo.rp" --video "$root/docs/images/example.gif" --fps 10
echo "Wrote docs/images/example.gif"
