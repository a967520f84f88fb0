#!/usr/bin/env bash
# The reader's memory in proportion to the script: the peak memory of lint on
# a script of 1.5 million fills (about 55 MB) and on one of 200,000 picture
# effects (about 10 MB), less that of lint on a script of one line, against
# the script's size. The tool holds the script's bytes and the timeline; the
# limit is four times the script.
set -euo pipefail
cli="$SW_BINARY_DIR/src/slidewright-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work" <<'PY'
import sys
folder = sys.argv[1]
colors = ["red", "#102030", "navy", "#A0B0C0"]
with open(folder + "/fills.rp", "w") as out:
    out.write('<imfl>\n<head width="320" height="240" duration="9000000" bitrate="1" timeformat="milliseconds"/>\n')
    for i in range(1_500_000):
        out.write('<fill start="%d" color="%s"/>\n' % (i * 6, colors[i % 4]))
    out.write("</imfl>\n")
with open(folder + "/effects.rp", "w") as out:
    out.write('<imfl>\n<head width="320" height="240" duration="9000000" bitrate="1" timeformat="milliseconds"/>\n')
    out.write('<image handle="1" name="a.jpg"/>\n<image handle="2" name="b.jpg"/>\n')
    for i in range(200_000):
        out.write('<crossfade start="%d" duration="20" target="%d"/>\n' % (i * 40, 1 + i % 2))
    out.write("</imfl>\n")
with open(folder + "/tiny.rp", "w") as out:
    out.write('<imfl><head width="1" height="1" duration="1" bitrate="1"/></imfl>\n')
PY
/usr/bin/time -f %M -o "$work/peak" "$cli" lint "$work/tiny.rp" > /dev/null
base=$(tail -n 1 "$work/peak")
echo "lint tiny.rp: peak memory ${base} KB"
status=0
for name in fills effects; do
  script="$work/$name.rp"
  # lint exits 1 for the missing pictures of the effects script.
  /usr/bin/time -f %M -o "$work/peak" "$cli" lint "$script" > /dev/null || true
  size=$(( $(stat -c %s "$script") / 1024 ))
  peak=$(tail -n 1 "$work/peak")
  echo "lint $name.rp: script ${size} KB, peak memory ${peak} KB," \
    "$(( (peak - base) * 10 / size )) tenths of the script's size above tiny.rp (limit 40)"
  [ $(( peak - base )) -le $(( size * 4 )) ] || status=1
done
exit $status
