#!/usr/bin/env bash
# Makes the bundled example presentation from examples/demo.json with the
# command-line tool and prints its path: build/example/demo.rps, whose
# pictures are named by absolute paths as the editor names them. With
# "relative", build/example/relative/demo.rps keeps the pictures' names
# relative to the repository (for the screenshot, taken from there).
# SW_EXAMPLE_DIR names another folder for it (tests running side by side
# each make their own).
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
work="${SW_EXAMPLE_DIR:-$build/example}"
if [ "${2:-}" = relative ]; then
  work="$work/relative"
  mkdir -p "$work"
  cp "$root/examples/demo.json" "$work/demo.json"
else
  mkdir -p "$work"
  sed "s|\"examples/pictures/|\"$root/examples/pictures/|g" "$root/examples/demo.json" > "$work/demo.json"
fi
"$build/src/slidewright-cli" create "$work/demo.rps" "$work/demo.json" >/dev/null
echo "$(cd "$work" && pwd)/demo.rps"
