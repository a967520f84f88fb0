#!/usr/bin/env bash
# Photos of each of the eight Exif orientations, written by Pillow: info
# gives the upright size, a document whose first picture is the photo gets
# the upright player size, and render --at (and a video's frame) draws the
# photo upright, as Pillow turns it.
set -euo pipefail
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
PY=/usr/bin/python3
passed=0

# The upright picture: 48 x 32, four blocks of distinct colours, so any turn
# or mirror puts another colour in a corner. Each photo stores it turned the
# other way, so that its orientation brings it back.
"$PY" - "$T" <<'PYEOF'
import sys
from PIL import Image, ImageOps
t = sys.argv[1]
w, h = 48, 32
upright = Image.new("RGB", (w, h))
colours = ((230, 30, 30), (30, 200, 40), (40, 40, 220), (240, 220, 30))
upright.putdata([colours[(x >= w // 2) + 2 * (y >= h // 2)] for y in range(h) for x in range(w)])
upright.save(t + "/upright.png")
# What each orientation undoes (Pillow's exif_transpose applies the inverse).
stored_from_upright = {1: None, 2: Image.Transpose.FLIP_LEFT_RIGHT, 3: Image.Transpose.ROTATE_180,
                       4: Image.Transpose.FLIP_TOP_BOTTOM, 5: Image.Transpose.TRANSPOSE,
                       6: Image.Transpose.ROTATE_90, 7: Image.Transpose.TRANSVERSE, 8: Image.Transpose.ROTATE_270}
for orientation, turn in stored_from_upright.items():
    stored = upright if turn is None else upright.transpose(turn)
    exif = Image.Exif()
    exif[0x0112] = orientation
    name = f"{t}/o{orientation}.jpg"
    stored.save(name, quality=95, exif=exif)
    back = ImageOps.exif_transpose(Image.open(name)).convert("RGB")
    assert back.size == (w, h), (orientation, back.size)
PYEOF

# info: the upright size for every orientation.
for o in 1 2 3 4 5 6 7 8; do
  out=$("$SW_CLI" info "$T/o$o.jpg")
  grep -qx "Dimensions: 48 x 32" <<<"$out" || { echo "o$o.jpg: $(head -1 <<<"$out")"; exit 1; }
done
passed=$((passed + 1))

# A document of the photo alone, without a player size: the script takes
# the upright size, and the frame at 1 s shows the photo upright.
for o in 1 2 3 4 5 6 7 8; do
  printf '{"records": [{"kind": 1, "duration": 3000, "text": "%s"}]}' "$T/o$o.jpg" |
    "$SW_CLI" create "$T/o$o.rps" - >/dev/null
  "$SW_CLI" script "$T/o$o.rps" > "$T/o$o.rp"
  grep -q 'width="48"' "$T/o$o.rp" && grep -q 'height="32"' "$T/o$o.rp" ||
    { echo "o$o: the script's size: $(grep -E 'width=|height=' "$T/o$o.rp" | tr -d '\n')"; exit 1; }
  "$SW_CLI" render "$T/o$o.rps" --at 1000 -o "$T/o$o.png"
done
# And one video, whose last frame shows it upright too.
"$SW_CLI" render "$T/o6.rps" --video "$T/o6.gif" --fps 2 2>/dev/null

"$PY" - "$T" <<'PYEOF'
import sys
from PIL import Image, ImageChops, ImageStat
t = sys.argv[1]
upright = Image.open(t + "/upright.png").convert("RGB")
frames = {f"o{o}.png": Image.open(f"{t}/o{o}.png") for o in range(1, 9)}
video = Image.open(t + "/o6.gif")
video.seek(video.n_frames - 1)
frames["o6.gif (last frame)"] = video
failures = []
for name, frame in frames.items():
    frame = frame.convert("RGB")
    if frame.size != upright.size:
        failures.append(f"{name}: {frame.size}")
        continue
    # JPEG and the GIF palette change the colours a little; a wrong turn
    # changes the blocks by far more than that.
    worst = max(ImageStat.Stat(ImageChops.difference(frame, upright)).mean)
    if worst > 12:
        failures.append(f"{name}: differs from the upright picture by {worst:.1f} on average")
if failures:
    sys.exit("\n".join(failures))
PYEOF
passed=$((passed + 1))
echo "$passed passed, 0 failed"
