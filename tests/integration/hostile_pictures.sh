#!/usr/bin/env bash
# Hostile pictures: a PNG whose chunk claims 2 GB, a bitmap header that
# claims gigabytes of rows from a pipe and a run-length bitmap of a few bytes
# that claims gigabytes of pixels cost only what they hold (under a 256 MB
# address-space cap), and a JPEG that cannot be written whole leaves
# the earlier file and says what failed.
set -euo pipefail
source "$(dirname "$0")/../support/cases.sh"
sw_work_in_temp_dir

for chunk in tEXt zTXt iTXt iCCP eXIf abCd; do "$SW_FIXTURE" png "$chunk.png" "$chunk"; done
"$SW_FIXTURE" bmp wide-row.bmp 700000000 1 20     # 74 bytes: one row of 2 GB
"$SW_FIXTURE" bmp many-rows.bmp 20000 35000 20    # 74 bytes: 2 GB of rows
"$SW_FIXTURE" bmp small.bmp 64 64 12288           # a real 64 x 64 picture
# 64 bytes: a run-length bitmap of 30000 x 20000 (1.8 GB of pixels) whose
# data is only its end; and one whose rows end at once, a few at a time.
/usr/bin/python3 - <<'PYEOF'
import struct
def rle(name, data):
    info = struct.pack("<IiiHHIIiiII", 40, 30000, 20000, 1, 8, 1, len(data), 0, 0, 1, 0)
    head = b"BM" + struct.pack("<IHHI", 58 + len(data), 0, 0, 58) + info + b"\0\0\0\0"
    open(name, "wb").write(head + data)
rle("rle-end.bmp", b"\0\1")
rle("rle-lines.bmp", b"\0\0" * 4000 + b"\1\0" + b"\0\1")
PYEOF
mkdir folder.jpg
printf 'the earlier picture' > earlier.jpg

# name              exit message                         command
sw_case png-text     0 "Dimensions: 10 x 7"               "$SW_CLI" info tEXt.png
sw_case png-ztxt     0 "Dimensions: 10 x 7"               "$SW_CLI" info zTXt.png
sw_case png-itxt     0 "Dimensions: 10 x 7"               "$SW_CLI" info iTXt.png
sw_case png-iccp     0 "Dimensions: 10 x 7"               "$SW_CLI" info iCCP.png
sw_case png-exif     0 "Dimensions: 10 x 7"               "$SW_CLI" info eXIf.png
sw_case png-unknown  0 "Dimensions: 10 x 7"               "$SW_CLI" info abCd.png
SW_CASE_INPUT=wide-row.bmp \
sw_case pipe-row     1 "Read Error"                       "$SW_CLI" convert /dev/stdin wide.jpg
SW_CASE_INPUT=many-rows.bmp \
sw_case pipe-rows    1 "Read Error"                       "$SW_CLI" convert /dev/stdin rows.jpg
sw_case file-rows    1 "Read Error"                       "$SW_CLI" convert many-rows.bmp rows.jpg
sw_case rle-end      1 "Bitmap too large for its data: 30000 x 20000 from 2 bytes of run-length data" \
                                                          "$SW_CLI" convert rle-end.bmp rle.jpg
SW_CASE_INPUT=rle-lines.bmp \
sw_case pipe-rle     1 "Bitmap too large for its data: 30000 x 20000 from 8002 bytes of run-length data" \
                                                          "$SW_CLI" convert /dev/stdin rle.jpg
sw_case to-folder    1 "Can't open $work/folder.jpg"      "$SW_CLI" convert small.bmp "$work/folder.jpg"
sw_case to-nowhere   1 "Can't open $work/none/x.jpg"      "$SW_CLI" convert small.bmp "$work/none/x.jpg"
# The cause stands on the line after "Can't open".
line_after() { grep -A1 -F -- "$1" "$2" | tail -n 1; }
[ "$(line_after "Can't open $work/folder.jpg" to-folder.err)" = "$work/folder.jpg is not a regular file" ] \
  || sw_fail "to-folder: no cause in: $(cat to-folder.err)"
[ "$(line_after "Can't open $work/none/x.jpg" to-nowhere.err)" = \
  "cannot create a temporary file beside $work/none/x.jpg: No such file or directory" ] \
  || sw_fail "to-nowhere: no cause in: $(cat to-nowhere.err)"
SW_CASE_FILE_LIMIT=200 \
sw_case full-disk    1 "cannot write earlier.jpg: File too large" "$SW_CLI" convert small.bmp earlier.jpg
SW_CASE_INPUT=small.bmp \
sw_case pipe-small   0 "(64 x 64)"                        "$SW_CLI" convert /dev/stdin small.jpg

# The script writer reads picture sizes through the same reader.
cat > show.json <<JSON
{"player": {"width": 320, "height": 240, "background": 0, "bitrate": 20000, "url": ""},
 "records": [{"kind": 4, "duration": 1000, "text": "$work/tEXt.png"}]}
JSON
"$SW_CLI" create show.rps show.json > /dev/null
sw_case script-png   0 "name=\"file://$work/tEXt.png\""   "$SW_CLI" script show.rps

# Files left behind: no half-written JPEG, the earlier one as it was.
for f in wide.jpg rows.jpg; do [ ! -e "$f" ] || sw_fail "$f was written"; done
[ "$(cat earlier.jpg)" = "the earlier picture" ] || sw_fail "the earlier JPEG was replaced"
[ -z "$(ls -A folder.jpg)" ] || sw_fail "something was written into folder.jpg"
[ "$(ls -a | grep -c '^\..*\.jpg\.')" = 0 ] || sw_fail "a temporary file was left: $(ls -a)"
echo "hostile pictures: $sw_cases_passed cases passed"
