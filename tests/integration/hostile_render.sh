#!/usr/bin/env bash
# render under hostile conditions: a system that will not make threads (a
# process limit; an address space that a big progressive JPEG fills while it
# decodes) gets its frame, or a clear error when not even one thread can
# start, never a hang; a 16-bit PNG far past the decoder's limit shows, and
# a picture that cannot show says why.
set -euo pipefail
source "$(dirname "$0")/../support/cases.sh"
sw_work_in_temp_dir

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

# A process limit holds only for a user other than root. As root, the
# thread cases run under a user id of their own that no account and no
# process has, so only their own threads count, whatever runs beside them.
# What that user runs and reads is copied into a folder of its own it may
# enter; the tool it copies comes from a folder only root may enter, as a
# clone in a 0700 folder (mktemp -d, /root) would, so the checkout's place
# never matters. The limits leave room for timeout and the tool, and for one
# thread of the tool's more, or none.
as_user=()
cli=$SW_CLI
out=$work
if [ "$(id -u)" = 0 ]; then
  mkdir -m 700 "$work/private"
  sw_copy_tool "$work/private"
  uid=$(sw_unused_uid)
  other=$(mktemp -d /tmp/slidewright-other-user.XXXXXX)
  trap 'rm -rf "$work" "$other"' EXIT
  (sw_copy_tool "$other/tool")
  cli=$other/tool/bin/$(basename "$SW_CLI")
  cp big.rp big.jpg "$other/"
  mkdir "$other/out"
  chmod -R a+rX "$other"
  chown "$uid" "$other/out"
  out=$other/out
  as_user=(setpriv --reuid="$uid" --regid="$uid" --clear-groups --
           env -C "$out" HOME="$out" XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/cache")
  setpriv --reuid="$uid" --regid="$uid" --clear-groups -- test -x "$cli" -a -r "$other/big.jpg" \
    || sw_fail "user $uid cannot reach $other"
  running=0
  big=$other/big.rp
else
  big=big.rp
  # The threads this user runs now, from /proc.
  running=$(/usr/bin/python3 - <<'PY'
import os
uid = os.getuid()
count = 0
for pid in filter(str.isdigit, os.listdir("/proc")):
    try:
        count += sum(os.stat(f"/proc/{pid}/task/{tid}").st_uid == uid for tid in os.listdir(f"/proc/{pid}/task"))
    except OSError:
        pass
print(count)
PY
)
fi
few_threads=("${as_user[@]}" prlimit --nproc=$((running + 3)) --)
no_threads=("${as_user[@]}" prlimit --nproc=$((running + 2)) --)

# Runs a render, then describes the frame it wrote (the last argument).
then_info=(bash -c '"$@" && "$SW_CLI" info "${@: -1}"' render)

# name               exit message                  command
sw_case few-threads   0 "Dimensions: 640 x 480"    "${then_info[@]}" "${few_threads[@]}" \
  timeout 60 "$cli" render "$big" --at 500 -o "$out/threads.png"
sw_case no-threads    1 "cannot start a thread"    "${no_threads[@]}" \
  timeout 60 "$cli" render "$big" --at 500 -o "$out/none.png"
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
