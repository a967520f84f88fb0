#!/usr/bin/env bash
# The info and convert commands as a user runs them, checked with PIL.
set -euo pipefail
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
PY=/usr/bin/python3
passed=0

"$PY" - "$T" <<'PYEOF'
import sys
from PIL import Image
t = sys.argv[1]
im = Image.new("RGB", (160, 90))
im.putdata([(x * 255 // 159, y * 255 // 89, (x + y) % 256) for y in range(90) for x in range(160)])
im.save(t + "/source.bmp")
frames = [Image.new("P", (40, 30), i) for i in (1, 2)]
frames[0].save(t + "/anim.gif", save_all=True, append_images=frames[1:], duration=100)
Image.new("RGB", (20, 10), (9, 9, 9)).save(t + "/pic.png")
PYEOF

# info: the dimensions, the frames of an animation, the size line.
out=$("$SW_CLI" info "$T/anim.gif")
grep -qx "Dimensions: 40 x 30" <<<"$out"
grep -qx "Frame Count: 2 frames" <<<"$out"
grep -q "^Date Modified: " <<<"$out"
out=$("$SW_CLI" info "$T/pic.png" "$T/source.bmp")
grep -qx "$T/pic.png:" <<<"$out"
grep -qx "Size: 42.2 KB (43254 bytes)" <<<"$out"
passed=$((passed + 1))

# convert: colour at level 12 stays close, grey gives one channel.
"$SW_CLI" convert "$T/source.bmp" "$T/colour.jpg" --quality 12 >/dev/null
"$SW_CLI" convert "$T/source.bmp" "$T/grey.jpg" --grey >/dev/null
"$PY" - "$T" <<'PYEOF'
import sys
from PIL import Image, ImageChops, ImageStat
t = sys.argv[1]
src = Image.open(t + "/source.bmp").convert("RGB")
colour = Image.open(t + "/colour.jpg")
grey = Image.open(t + "/grey.jpg")
assert colour.size == (160, 90) and colour.mode == "RGB", (colour.size, colour.mode)
assert grey.size == (160, 90) and grey.mode == "L", (grey.size, grey.mode)
diff = ImageStat.Stat(ImageChops.difference(src, colour)).mean
assert max(diff) < 3.0, diff
PYEOF
passed=$((passed + 1))

# A file that is no bitmap: the reader's status, exit 1, no target.
printf 'BA' > "$T/bad.bmp"
set +e
err=$("$SW_CLI" convert "$T/bad.bmp" "$T/bad.jpg" 2>&1 >/dev/null); rc=$?
set -e
[ "$rc" -eq 1 ] || { echo "convert of a non-bitmap exited $rc"; exit 1; }
[ "$err" = "slidewright-cli: Not a valid BMP File" ] || { echo "unexpected message: $err"; exit 1; }
[ ! -e "$T/bad.jpg" ]
passed=$((passed + 1))

echo "$passed passed, 0 failed"
