#!/usr/bin/env bash
# Converts the same 24-bit 4000 x 3000 bitmap with our convert command (level
# 7, libjpeg quality 58) and with libjpeg-turbo's own cjpeg -quality 58
# -baseline, in alternating rounds, and compares the median times. Fails when
# ours takes more than 1.05 times as long, or when its bytes after the JFIF
# header differ from cjpeg's (the header differs only in the pixel density,
# which cjpeg takes from the bitmap).
set -euo pipefail
build=${SW_BINARY_DIR:-build-bench}
cli="$build/src/slidewright-cli"
rounds=${ROUNDS:-7}
limit=1.05
command -v cjpeg >/dev/null || { echo "cjpeg is not installed (libjpeg-turbo-progs)"; exit 1; }
[ -x "$cli" ] || { echo "no $cli; build first"; exit 1; }

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export XDG_CONFIG_HOME="$T/config" # keep the user's settings out of it

/usr/bin/python3 - "$T/photo.bmp" <<'PYEOF'
import sys
from PIL import Image
size = (4000, 3000)
red = Image.linear_gradient("L").resize(size)
green = Image.effect_noise(size, 48)
blue = Image.radial_gradient("L").resize(size)
Image.merge("RGB", (red, green, blue)).save(sys.argv[1])
PYEOF

seconds() { local start=$EPOCHREALTIME; "$@" >/dev/null; awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {print b - a}'; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

ours=() theirs=()
for ((i = 0; i < rounds; i++)); do
  ours+=("$(seconds "$cli" convert "$T/photo.bmp" "$T/ours.jpg" --quality 7)")
  theirs+=("$(seconds cjpeg -quality 58 -baseline -outfile "$T/cjpeg.jpg" "$T/photo.bmp")")
done
our_median=$(printf '%s\n' "${ours[@]}" | median)
their_median=$(printf '%s\n' "${theirs[@]}" | median)
ratio=$(awk -v a="$our_median" -v b="$their_median" 'BEGIN {print a / b}')
printf 'convert 4000x3000 24-bit BMP -> JPEG q58, median of %d rounds:\n' "$rounds"
printf '  slidewright-cli convert  %.3f s  (%d bytes)\n' "$our_median" "$(stat -c %s "$T/ours.jpg")"
printf '  cjpeg -baseline          %.3f s  (%d bytes)\n' "$their_median" "$(stat -c %s "$T/cjpeg.jpg")"
printf '  ratio                    %.3f (limit %s)\n' "$ratio" "$limit"
if ! cmp -s -i 20 "$T/ours.jpg" "$T/cjpeg.jpg"; then
  echo "convert wrote other bytes than cjpeg"
  exit 1
fi
if awk -v r="$ratio" -v l="$limit" 'BEGIN {exit !(r > l)}'; then
  echo "convert is slower than $limit x cjpeg"
  exit 1
fi
