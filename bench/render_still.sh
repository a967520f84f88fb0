#!/usr/bin/env bash
# One 640 x 480 frame of a 30-picture slideshow (each picture 1024 x 768,
# cross-faded in over the last): the whole render --at process stays under
# 60 ms. Start-up alone (the tool's --help) is measured beside it.
set -euo pipefail
cli="$SW_BINARY_DIR/src/slidewright-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo '<imfl>'
  echo '<head width="640" height="480" duration="60000" bitrate="1" timeformat="milliseconds"/>'
  for i in $(seq 1 30); do
    ffmpeg -loglevel error -f lavfi -i "testsrc=size=1024x768:decimals=$((i % 3))" -frames:v 1 -q:v 3 "$work/p$i.jpg"
    echo "<image handle=\"$i\" name=\"p$i.jpg\"/>"
    echo "<crossfade start=\"$(((i - 1) * 2000))\" duration=\"500\" target=\"$i\"/>"
  done
  echo '</imfl>'
} > "$work/show.rp"
/usr/bin/python3 - "$cli" "$work" <<'PY'
import statistics, subprocess, sys, time
cli, work = sys.argv[1], sys.argv[2]
def median_ms(args, runs=30):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)
startup = median_ms([cli, "--help"])
late = median_ms([cli, "render", f"{work}/show.rp", "--at", "59000", "-o", f"{work}/late.png"])
early = median_ms([cli, "render", f"{work}/show.rp", "--at", "0", "-o", f"{work}/early.png"])
print(f"start-up {startup:.1f} ms; render --at 0: {early:.1f} ms; render --at 59000: {late:.1f} ms (goal 60)")
sys.exit(0 if late <= 60 else 1)
PY
