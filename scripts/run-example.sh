#!/usr/bin/env bash
# `make run`: the editor is not part of the build yet, so this runs the
# command-line tool on the bundled example and says so.
set -euo pipefail
build=${1:-build}
cli="$build/src/slidewright-cli"
echo "The Slidewright editor is not built yet; running slidewright-cli instead."
echo
"$cli" --version
"$cli" --help
