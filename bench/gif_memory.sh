#!/usr/bin/env bash
# A GIF video in memory that does not grow with its length: the peak memory
# of rendering 60 s at 640 x 480 and 10 frames a second (the tool and ffmpeg)
# stays within 1.5 times that of 10 s.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli="$SW_BINARY_DIR/src/slidewright-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$root/tests/preview/data"
peak() {
  cat > "$work/show.rp" <<RP
<imfl>
<head width="640" height="480" duration="$1" bitrate="1" timeformat="milliseconds"/>
<image handle="1" name="$data/sunrise.jpg"/>
<image handle="2" name="$data/meadow.jpg"/>
<fadein start="0" duration="$(($1 / 6))" target="1"/>
<wipe type="normal" direction="right" start="$(($1 / 6))" duration="$(($1 / 3))" target="2"/>
<crossfade start="$(($1 / 2))" duration="$(($1 / 2))" target="1"/>
</imfl>
RP
  /usr/bin/time -f %M -o "$work/peak" "$cli" render "$work/show.rp" --video "$work/show.gif" --fps 10
  cat "$work/peak"
}
short=$(peak 10000)
long=$(peak 60000)
echo "GIF peak memory: 10 s ${short} KB, 60 s ${long} KB (limit 1.5 times)"
[ "$long" -le $((short * 3 / 2)) ]
