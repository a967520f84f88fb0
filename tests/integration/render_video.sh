#!/usr/bin/env bash
# render --video as a user runs it: progress on a terminal, none into a file
# or a pipe; the video is there either way.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$SW_SOURCE_DIR/tests/preview/data"
cat > "$work/show.rp" <<SCRIPT
<imfl>
<head width="80" height="60" duration="2000" bitrate="1" timeformat="milliseconds"/>
<image handle="1" name="$data/sunrise.jpg"/>
<fadein start="0" duration="2000" target="1"/>
</imfl>
SCRIPT

"$SW_CLI" render "$work/show.rp" --video "$work/quiet.gif" --fps 10 2> "$work/quiet.err"
[ -s "$work/quiet.gif" ] || { echo "no video written"; exit 1; }
[ ! -s "$work/quiet.err" ] || { echo "progress off a terminal:"; cat "$work/quiet.err"; exit 1; }

# script(1) gives the tool a terminal.
script -qec "\"$SW_CLI\" render \"$work/show.rp\" --video \"$work/shown.mp4\" --fps 10" /dev/null > "$work/tty.out"
grep -q "20 of 20 frames" "$work/tty.out" || { echo "no progress on a terminal:"; cat "$work/tty.out"; exit 1; }
[ -s "$work/shown.mp4" ] || { echo "no video written on a terminal"; exit 1; }
echo "1 passed, 0 failed"
