#!/usr/bin/env bash
# The web page's player on large shows in headless Chromium
# (bench/web/large_show.py): seeks in 300 pushes at 3840 x 2160 (goal:
# within 200 ms, memory within twice that at rest), 300 photos of
# 4000 x 3000 at 1920 x 1080 (goal: the page under 600 MB) and 12 animated
# GIFs of 4096 x 4096. SW_WEB_PLAYER=FILE measures another realpix.js.
set -euo pipefail
build=${SW_BINARY_DIR:-build-bench}
root=$(cd "$(dirname "$0")/.." && pwd)
page="$build/tests/web_page"
[ -x "$page" ] || { echo "no $page; build first"; exit 1; }
command -v chromium >/dev/null || { echo "chromium is not installed (scripts/install-deps.sh)"; exit 1; }
for show in pushes photos gifs; do
  SW_WEB_PAGE="$page" SW_SOURCE_DIR="$root" /usr/bin/python3 "$root/bench/web/large_show.py" "$show"
done
