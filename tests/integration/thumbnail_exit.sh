#!/usr/bin/env bash
# The real editor on a virtual display, its list showing thumbnails of four
# pictures whose places in the desktop's thumbnail cache hold traps: FIFOs
# nobody writes to at every thumbnail path, then a thumbnails/normal that is
# a symbolic link to a folder elsewhere. Each time File > Exit must end the
# process within moments, and nothing may be written through the link.
set -euo pipefail
scratch=$(mktemp -d)
xvfb=
editor=
cleanup() {
  if [ -n "$editor" ]; then kill -KILL "$editor" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
passed=0

mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# A display of our own: Xvfb picks a free number and writes it to the pipe.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  if grep -q '^[0-9]' "$scratch/display" 2>/dev/null; then break; fi
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$scratch/display")"

# Four pictures (named with letters, digits and dots only, so their file
# URIs are their paths) and a document listing them.
records=
for name in sunrise.jpg title.png; do
  for copy in 1 2; do
    cp "$SW_SOURCE_DIR/examples/pictures/$name" "$scratch/$copy$name"
    kind=1
    [ "${name##*.}" = png ] && kind=4
    records="$records${records:+,}{\"kind\": $kind, \"duration\": 5000, \"text\": \"$scratch/$copy$name\"}"
  done
done
echo "{\"records\": [$records]}" | "$SW_CLI" create "$scratch/show.rps" - >/dev/null

# md5 of the picture's file URI, the thumbnail's name.
thumbnail_name() { printf 'file://%s' "$1" | md5sum | cut -d' ' -f1; }

# fifos FOLDER: a FIFO at each picture's thumbnail name in FOLDER.
fifos() {
  mkdir -p "$1"
  for picture in "$scratch"/*.jpg "$scratch"/*.png; do
    mkfifo "$1/$(thumbnail_name "$picture").png"
  done
}

# exits_in_time CASE: starts the editor on the document, lets its workers
# meet the cache, chooses File > Exit and waits for the process to end.
exits_in_time() {
  "$SW_BINARY_DIR/src/slidewright" "$scratch/show.rps" >"$scratch/editor.log" 2>&1 &
  editor=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name 'show.rps - Slidewright' | head -n 1)
  [ -n "$window" ] || { echo "FAIL $1: no window"; cat "$scratch/editor.log"; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key x
  local start
  start=$(date +%s%N)
  # Generous, for a loaded machine; before the fix the process never ended.
  for _ in $(seq 100); do
    kill -0 "$editor" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$editor" 2>/dev/null; then
    echo "FAIL $1: the editor still runs 10 s after File > Exit"
    exit 1
  fi
  wait "$editor" || { echo "FAIL $1: the editor ended with $?"; cat "$scratch/editor.log"; exit 1; }
  editor=
  echo "ok $1 (ended $((($(date +%s%N) - start) / 1000000)) ms after the key)"
  passed=$((passed + 1))
}

thumbnails="$XDG_CACHE_HOME/thumbnails"
mkdir -p "$XDG_CACHE_HOME"

# FIFOs at the thumbnail paths of every picture, in both sizes.
fifos "$thumbnails/normal"
fifos "$thumbnails/large"
exits_in_time "FIFOs at the thumbnail paths"

# thumbnails/normal a link to another folder: not used, not written through.
rm -rf "$thumbnails"
mkdir -m 700 "$thumbnails"
mkdir "$scratch/elsewhere"
ln -s "$scratch/elsewhere" "$thumbnails/normal"
exits_in_time "a symbolic link for thumbnails/normal"
if [ -n "$(ls -A "$scratch/elsewhere")" ]; then
  echo "FAIL: written through the link:"; ls -la "$scratch/elsewhere"; exit 1
fi
[ -L "$thumbnails/normal" ] || { echo "FAIL: the link was replaced"; exit 1; }
echo "ok nothing written through the link"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
