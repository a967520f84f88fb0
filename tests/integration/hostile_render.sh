#!/usr/bin/env bash
# render under hostile conditions: a system that will not make threads (a
# process limit; an address space that a big progressive JPEG fills while it
# decodes) gets its frame, or a clear error when not even one thread can
# start, never a hang; a 16-bit PNG far past the decoder's limit shows, and
# a picture that cannot show says why.
set -euo pipefail
source "$(dirname "$0")/../support/cases.sh"
sw_work_in_temp_dir
# Runs as nobody when the tests run as root, so the process limit holds.
chmod a+rwx "$work"

# A 4000 x 3000 JPEG, which Qt scales over its thread pool, and an 8000 x 8000
# progressive one, whose decoder holds hundreds of MB of coefficients.
ffmpeg -loglevel error -f lavfi -i testsrc=size=4000x3000 -frames:v 1 big.jpg
ffmpeg -loglevel error -f lavfi -i testsrc=size=8000x8000 -frames:v 1 -f image2pipe -vcodec ppm - \
  | cjpeg -progressive -quality 50 > progressive.jpg
# A 16-bit PNG of 6000 x 4000 (192 MB decoded whole), and a bitmap whose
# header alone claims 20000 x 20000 pixels.
ffmpeg -loglevel error -f lavfi -i testsrc=size=6000x4000 -frames:v 1 -pix_fmt rgba64be deep.png
printf 'P6\n20000 20000\n255\n' > huge.ppm
# A PNG of a few hundred bytes whose header claims 100000 x 100000 pixels: too
# many to read through, so it is refused at once.
/usr/bin/python3 - <<'PY'
import struct, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
header = struct.pack(">IIBBBBB", 100000, 100000, 8, 2, 0, 0, 0)
rows = zlib.compress(b"\0" * 3001 * 64, 9)
open("claims.png", "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", rows) + chunk(b"IEND", b""))
PY
chmod a+r ./*.jpg
for picture in big.jpg progressive.jpg deep.png huge.ppm claims.png; do
  cat > "${picture%.*}.rp" <<SCRIPT
<imfl>
<head width="640" height="480" duration="2000" bitrate="1" timeformat="milliseconds"/>
<image handle="1" name="$picture"/>
<fadein start="0" duration="1000" target="1"/>
</imfl>
SCRIPT
done

# A process limit holds only for a user other than root: as root the tool
# runs as nobody. The limits leave room for timeout and the tool, and for
# one thread of the tool's more, or none.
as_user=()
user=$(id -un)
if [ "$(id -u)" = 0 ]; then as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups); user=nobody; fi
# The threads that user runs now, from /proc.
running=$(/usr/bin/python3 - "$user" <<'PY'
import os, pwd, sys
uid = pwd.getpwnam(sys.argv[1]).pw_uid
count = 0
for pid in filter(str.isdigit, os.listdir("/proc")):
    try:
        count += sum(os.stat(f"/proc/{pid}/task/{tid}").st_uid == uid for tid in os.listdir(f"/proc/{pid}/task"))
    except OSError:
        pass
print(count)
PY
)
few_threads=("${as_user[@]}" prlimit --nproc=$((running + 3)) --)
no_threads=("${as_user[@]}" prlimit --nproc=$((running + 2)) --)

# Runs a render, then describes the frame it wrote (the last argument).
then_info=(bash -c '"$@" && "$SW_CLI" info "${@: -1}"' render)

# name               exit message                  command
sw_case few-threads   0 "Dimensions: 640 x 480"    "${then_info[@]}" "${few_threads[@]}" \
  timeout 60 "$SW_CLI" render big.rp --at 500 -o threads.png
sw_case no-threads    1 "cannot start a thread"    "${no_threads[@]}" \
  timeout 60 "$SW_CLI" render big.rp --at 500 -o none.png
SW_MEMORY_CAP_MB=512 \
sw_case full-space    0 "Dimensions: 640 x 480"    "${then_info[@]}" \
  timeout 60 "$SW_CLI" render progressive.rp --at 500 -o space.png
sw_case deep-png      0 "Dimensions: 640 x 480"    "${then_info[@]}" "$SW_CLI" render deep.rp --at 500 -o deep.png.png
[ ! -s deep-png.err ] || sw_fail "deep-png: $(cat deep-png.err)"
sw_case huge-bitmap   0 "is 20000 x 20000 pixels, more than the decoder's" \
  "$SW_CLI" render huge.rp --at 500 -o huge.png
sw_case png-claims    0 "is 100000 x 100000 pixels, more than the decoder's" \
  timeout 60 "$SW_CLI" render claims.rp --at 500 -o claims.png.png

echo "hostile render: $sw_cases_passed cases passed"
