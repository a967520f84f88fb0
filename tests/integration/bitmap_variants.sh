#!/usr/bin/env bash
# Every kind of BMP that ImageMagick and Pillow write (and a 4-bit run-length
# one, which GIMP writes, packed here by hand) converted by the tool and
# compared with the picture it was made from. A lossless variant gives the
# same JPEG bytes as the plain 24-bit BMP of the same picture. The BMPs that
# converted before the reader learnt the other kinds keep their JPEG bytes
# (recorded with libjpeg-turbo 2.1.5, Debian 12's).
set -euo pipefail
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
PY=/usr/bin/python3
command -v convert >/dev/null || { echo "ImageMagick's convert is not installed"; exit 1; }
passed=0

# The source pictures: a smooth photo-like one, its 256- and 16-colour and
# black-and-white forms, saved as PNG (the pictures compared against) and as
# Pillow's BMPs.
"$PY" - "$T" <<'PYEOF'
import sys
from PIL import Image
t = sys.argv[1]
w, h = 61, 37
photo = Image.new("RGB", (w, h))
photo.putdata([(x * 255 // (w - 1), y * 255 // (h - 1), (x + y) * 255 // (w + h - 2)) for y in range(h) for x in range(w)])
photo.save(t + "/photo.png")
photo.save(t + "/pil-24.bmp")
photo.convert("RGBA").save(t + "/pil-32.bmp")
for name, colours in (("pal256", 256), ("pal16", 16)):
    pal = photo.quantize(colours, dither=Image.Dither.NONE)
    pal.save(t + "/" + name + ".png")
    pal.save(t + "/pil-" + name + ".bmp")
grey = photo.convert("L")
grey.save(t + "/grey.png")
grey.save(t + "/pil-grey.bmp")
mono = photo.convert("L").point(lambda v: 255 if v > 100 else 0).convert("1")
mono.save(t + "/mono.png")
mono.save(t + "/pil-mono.bmp")
PYEOF

# ImageMagick's kinds; "variants" lists each BMP with the picture it must give.
: > "$T/variants"
for f in pil-24 pil-32; do echo "$f.bmp photo.png" >> "$T/variants"; done
for f in pal256 pal16 grey mono; do echo "pil-$f.bmp $f.png" >> "$T/variants"; done
convert "$T/pal256.png" -compress RLE "bmp3:$T/im-rle8.bmp"; echo "im-rle8.bmp pal256.png" >> "$T/variants"
convert "$T/pal16.png" -compress RLE "bmp3:$T/im-rle8-16.bmp"; echo "im-rle8-16.bmp pal16.png" >> "$T/variants"
convert "$T/photo.png" -define bmp:format=bmp4 "BMP:$T/im-bmp4.bmp"; echo "im-bmp4.bmp photo.png" >> "$T/variants"
convert "$T/photo.png" -alpha on -define bmp:format=bmp4 "BMP:$T/im-bmp4-alpha.bmp"; echo "im-bmp4-alpha.bmp photo.png" >> "$T/variants"
convert "$T/photo.png" -define bmp:subtype=RGB565 "BMP:$T/im-565.bmp"; echo "im-565.bmp photo.png" >> "$T/variants"
convert "$T/photo.png" -define bmp:subtype=RGB555 "BMP:$T/im-555.bmp"; echo "im-555.bmp photo.png" >> "$T/variants"
convert "$T/photo.png" "BMP:$T/im-v5.bmp"; echo "im-v5.bmp photo.png" >> "$T/variants"
convert "$T/pal16.png" "BMP:$T/im-v5-16.bmp"; echo "im-v5-16.bmp pal16.png" >> "$T/variants"
convert "$T/photo.png" "bmp2:$T/im-os2.bmp"; echo "im-os2.bmp photo.png" >> "$T/variants"
convert "$T/pal16.png" "bmp2:$T/im-os2-16.bmp"; echo "im-os2-16.bmp pal16.png" >> "$T/variants"
convert "$T/pal16.png" "bmp3:$T/im-4bit.bmp"; echo "im-4bit.bmp pal16.png" >> "$T/variants"
convert "$T/mono.png" -monochrome "bmp3:$T/im-mono.bmp"; echo "im-mono.bmp mono.png" >> "$T/variants"

# Run-length 4 bits and top-down rows, which neither tool writes, packed by
# hand from the 16-colour picture; Pillow reads them back for the check.
"$PY" - "$T" <<'PYEOF'
import struct, sys
from PIL import Image
t = sys.argv[1]
pal = Image.open(t + "/pal16.png")
w, h = pal.size
colours = pal.getpalette()[:48]
palette = b"".join(bytes((colours[i * 3 + 2], colours[i * 3 + 1], colours[i * 3], 0)) for i in range(16))
px = pal.load()

def header(compression, bits, data, height):
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, w, height, 1, bits, compression, len(data), 2835, 2835, 16, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + palette + data

# Runs of one colour; four or six single pixels as an absolute run (six
# take three bytes and a pad byte; Pillow reads no odd count of them); the
# last few as runs of one; a run of two colours by turns where they alternate.
def rle4_row(row):
    out, x = bytearray(), 0
    while x < w:
        n = 1
        while x + n < w and n < 255 and row[x + n] == row[x]:
            n += 1
        if n >= 2:
            out += bytes((n, row[x] << 4 | row[x]))
        elif w - x >= 4:
            n = 6 if w - x >= 6 else 4
            packed = bytes((row[x + i] << 4 | row[x + i + 1]) for i in range(0, n, 2))
            out += bytes((0, n)) + packed + (b"\0" if len(packed) % 2 else b"")
        elif w - x >= 3 and row[x + 2] == row[x]:
            n = 3
            out += bytes((n, row[x] << 4 | row[x + 1]))
        else:
            out += bytes((1, row[x] << 4))
        x += n
    return out + b"\0\0"

data = b"".join(rle4_row([px[x, y] for x in range(w)]) for y in reversed(range(h))) + b"\0\1"
open(t + "/hand-rle4.bmp", "wb").write(header(2, 4, data, h))
rows = b""
for y in range(h):
    row = bytes((px[x, y] << 4 | (px[x + 1, y] if x + 1 < w else 0)) for x in range(0, w, 2))
    rows += row + b"\0" * (-len(row) % 4)
open(t + "/hand-top-down.bmp", "wb").write(header(0, 4, rows, -h))
rows = b""
for y in reversed(range(h)):
    row = bytes((px[x, y] << 4 | (px[x + 1, y] if x + 1 < w else 0)) for x in range(0, w, 2))
    rows += row + b"\0" * (-len(row) % 4)
open(t + "/hand-4bit.bmp", "wb").write(header(0, 4, rows, h))
for name in ("hand-rle4", "hand-top-down", "hand-4bit"):
    back = Image.open(t + "/" + name + ".bmp").convert("RGB")
    got, want = list(back.getdata()), list(pal.convert("RGB").getdata())
    assert got == want, (name, [i for i in range(len(got)) if got[i] != want[i]][:5], len(got))
PYEOF
echo "hand-rle4.bmp pal16.png" >> "$T/variants"
echo "hand-top-down.bmp pal16.png" >> "$T/variants"
echo "hand-4bit.bmp pal16.png" >> "$T/variants"

# What converted before keeps its bytes, in colour and grey.
golden="$T/golden"
for bmp in pil-24 pil-pal256 pil-pal16 pil-grey pil-mono hand-4bit; do
  for level in "--quality 7" "--quality 12" "--grey"; do
    # shellcheck disable=SC2086 # the level is an option and its value
    "$SW_CLI" convert "$T/$bmp.bmp" "$T/golden.jpg" $level >/dev/null
    echo "$bmp $level $(sha256sum < "$T/golden.jpg" | cut -c1-16)" >> "$golden"
  done
done
if [ -n "${SW_PRINT_GOLDEN:-}" ]; then cat "$golden"; exit 0; fi
diff -u - "$golden" <<'EOF' || { echo "converted BMPs no longer give the JPEG bytes they gave"; exit 1; }
pil-24 --quality 7 aab6b57179b30cc9
pil-24 --quality 12 976370b36a0224c7
pil-24 --grey f5b8b2963ad11bb8
pil-pal256 --quality 7 ddd2449b67c5d81f
pil-pal256 --quality 12 218ebcc5cf18daa6
pil-pal256 --grey ce20f765249d83b0
pil-pal16 --quality 7 d66fe7f00d6318e6
pil-pal16 --quality 12 99f42fcce5b819ad
pil-pal16 --grey 186e3f70fed78618
pil-grey --quality 7 2d60cee19a611e91
pil-grey --quality 12 97e5e722b9df1f9f
pil-grey --grey b71206d677d1bf99
pil-mono --quality 7 4782eed3ec9db86a
pil-mono --quality 12 b0824298a443ce10
pil-mono --grey 79409611763c09ba
hand-4bit --quality 7 d66fe7f00d6318e6
hand-4bit --quality 12 99f42fcce5b819ad
hand-4bit --grey 186e3f70fed78618
EOF
passed=$((passed + 1))

# Each variant converted at the top level, against its picture: the same
# size and a high PSNR; a lossless one also gives the bytes of its
# picture's 24-bit BMP.
while read -r bmp source; do
  "$SW_CLI" convert "$T/$bmp" "$T/$bmp.jpg" --quality 12 >/dev/null
done < "$T/variants"
"$PY" - "$T" <<'PYEOF'
import math, sys
from PIL import Image, ImageChops, ImageStat
t = sys.argv[1]
failures = []
for line in open(t + "/variants"):
    bmp, source = line.split()
    want = Image.open(t + "/" + source).convert("RGB")
    got = Image.open(t + "/" + bmp + ".jpg")
    if got.size != want.size:
        failures.append(f"{bmp}: {got.size} instead of {want.size}")
        continue
    mse = sum(v * v for v in ImageStat.Stat(ImageChops.difference(want, got.convert("RGB"))).rms) / 3
    psnr = 10 * math.log10(255 * 255 / mse) if mse else 99
    # The 16-bit kinds keep five or six bits a colour; the JPEG's halved
    # colour resolution costs the sharp-edged palette pictures most.
    floor = 33 if "-56" in bmp or "-55" in bmp else 45 if source == "photo.png" else 30
    print(f"{bmp}: PSNR {psnr:.1f} dB against {source}")
    if psnr < floor:
        failures.append(f"{bmp}: PSNR {psnr:.1f} dB, below {floor}")
if failures:
    sys.exit("\n".join(failures))
PYEOF
passed=$((passed + 1))

# Lossless variants: the same JPEG bytes as the picture's 24-bit BMP.
"$PY" - "$T" <<'PYEOF'
import sys
from PIL import Image
t = sys.argv[1]
for line in open(t + "/variants"):
    bmp, source = line.split()
    Image.open(t + "/" + source).convert("RGB").save(t + "/" + source + ".24.bmp")
PYEOF
while read -r bmp source; do
  case "$bmp" in im-565.bmp | im-555.bmp) continue ;; esac
  "$SW_CLI" convert "$T/$source.24.bmp" "$T/$source.24.jpg" --quality 12 >/dev/null
  cmp -s "$T/$bmp.jpg" "$T/$source.24.jpg" || { echo "$bmp gives other JPEG bytes than the 24-bit $source"; exit 1; }
done < "$T/variants"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
