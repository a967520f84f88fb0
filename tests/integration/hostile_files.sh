#!/usr/bin/env bash
# Files that are no regular files: a FIFO nobody writes to, named where the
# tool reads a document, a script, a description, a picture or a bitmap, is
# refused at once with a clear message; a device likewise. Each command runs
# under a time-out, so a tool that waits for a writer fails here (exit 124)
# instead of hanging.
set -euo pipefail
source "$(dirname "$0")/../support/cases.sh"
sw_work_in_temp_dir

for f in show.rps show.rp show.json wait.jpg wait.gif wait.png wait.bmp; do mkfifo "$f"; done
# A real document whose one picture is a FIFO.
cat > fifo-picture.json <<JSON
{"player": {"width": 320, "height": 240, "background": 0, "bitrate": 20000, "url": ""},
 "records": [{"kind": 1, "duration": 1000, "text": "$work/wait.jpg"}]}
JSON
"$SW_CLI" create fifo-picture.rps fifo-picture.json > /dev/null
wait=(timeout 20)

# name             exit message                                        command
sw_case dump        1 "show.rps is not a regular file"                "${wait[@]}" "$SW_CLI" dump show.rps
sw_case script      1 "show.rps is not a regular file"                "${wait[@]}" "$SW_CLI" script show.rps
sw_case publish     1 "show.rps is not a regular file"                "${wait[@]}" "$SW_CLI" publish show.rps --to out.rp
sw_case render-doc  1 "show.rps is not a regular file"                "${wait[@]}" "$SW_CLI" render show.rps --at 0 -o f.png
sw_case render-rp   1 "show.rp is not a regular file"                 "${wait[@]}" "$SW_CLI" render show.rp --at 0 -o f.png
sw_case lint        1 "show.rp is not a regular file"                 "${wait[@]}" "$SW_CLI" lint show.rp
sw_case create      1 "show.json is not a regular file"               "${wait[@]}" "$SW_CLI" create new.rps show.json
sw_case info-jpeg   1 "cannot read wait.jpg"                          "${wait[@]}" "$SW_CLI" info wait.jpg
sw_case info-gif    1 "cannot read wait.gif"                          "${wait[@]}" "$SW_CLI" info wait.gif
sw_case convert     1 "Can't open file for reading"                   "${wait[@]}" "$SW_CLI" convert wait.bmp out.jpg
sw_case device      1 "/dev/zero is not a regular file"               "${wait[@]}" "$SW_CLI" dump /dev/zero
# A picture that is a FIFO counts as missing; the script is still written and checked.
sw_case fifo-pic    0 "<imfl>"                                        "${wait[@]}" "$SW_CLI" script fifo-picture.rps
"$SW_CLI" script fifo-picture.rps > pictured.rp
sw_case lint-pic    1 "picture not found: $work/wait.jpg"             "${wait[@]}" "$SW_CLI" lint pictured.rp

for f in out.rp f.png new.rps out.jpg; do [ ! -e "$f" ] || sw_fail "$f was written"; done
echo "hostile files: $sw_cases_passed cases passed"
