#!/usr/bin/env bash
# `make run`: the editor on the bundled example presentation. Without a
# display it says so and runs the command-line tool on the example instead.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
demo=$(bash "$root/scripts/make-example.sh" "$build")

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting the Slidewright editor on $demo"
  exec "$build/src/slidewright" "$demo"
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running slidewright-cli on the example instead."
cli="$build/src/slidewright-cli"
work="$build/example"
mkdir -p "$work/published"
run() { echo; echo "\$ slidewright-cli $*"; "$cli" "$@"; }
run --version
run dump "$demo"
run info "$root/examples/pictures/sunrise.jpg"
run script "$demo"
run publish "$demo" --to "$work/published/demo.rp" --yes
echo
echo "Published into $work/published:"
ls -l "$work/published"
