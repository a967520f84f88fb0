#!/usr/bin/env bash
# `make run`: the editor is not part of the build yet, so this runs the
# command-line tool on the bundled example presentation and says so.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
cli="$build/src/slidewright-cli"
work="$build/example"
mkdir -p "$work/published"

echo "The Slidewright editor is not built yet; running slidewright-cli on the bundled example instead."
echo
"$cli" --version

# The example names its pictures relative to the repository; the document
# keeps absolute paths, as the editor would.
sed "s|\"examples/pictures/|\"$root/examples/pictures/|g" "$root/examples/demo.json" > "$work/demo.json"

run() { echo; echo "\$ slidewright-cli $*"; "$cli" "$@"; }
run create "$work/demo.rps" "$work/demo.json"
run dump "$work/demo.rps"
run info "$root/examples/pictures/sunrise.jpg"
run script "$work/demo.rps"
run publish "$work/demo.rps" --to "$work/published/demo.rp" --yes
echo
echo "Published into $work/published:"
ls -l "$work/published"
