#!/usr/bin/env bash
# The Windows build's command-line tool under Wine beside the Linux one:
# the same JPEG bytes from the same bitmap, documents that each build reads
# from the other, a profile value set with `reg add` that the tool reads,
# and the commands this build lacks saying so. Usage: cross_check.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
LINUX_CLI=$(cd "$1" && pwd)/src/slidewright-cli
WINDOWS_CLI=$(cd "$2" && pwd)/src/slidewright-cli.exe
export WINEPREFIX
WINEPREFIX=$(cd "$2" && pwd)/wine-prefix
export WINEDEBUG=-all TZ=UTC LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH=1000000000
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
# The prefix is made before the checks, so that its first-run notes stay out of their output.
wine cmd /c exit > /dev/null 2>&1
check() { # description, then a command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
win() { wine "$WINDOWS_CLI" "$@"; }
# Under Wine, Z: is the root folder.
winpath() { echo "Z:${1//\//\\}"; }

convert -size 67x41 gradient:red-blue -type TrueColor BMP3:"$WORK/pic.bmp"
"$LINUX_CLI" convert "$WORK/pic.bmp" "$WORK/linux.jpg" --quality 9 > /dev/null
win convert "$(winpath "$WORK/pic.bmp")" "$(winpath "$WORK/windows.jpg")" --quality 9 > /dev/null
check "convert writes the same JPEG bytes" cmp -s "$WORK/linux.jpg" "$WORK/windows.jpg"

# A quality level from the registry, as the editor keeps it there.
wine reg add 'HKCU\Software\Oxbeam Software\Slidewright\Conv' /v Qual /t REG_DWORD /d 3 /f > /dev/null 2>&1
win convert "$(winpath "$WORK/pic.bmp")" "$(winpath "$WORK/registry.jpg")" > /dev/null
"$LINUX_CLI" convert "$WORK/pic.bmp" "$WORK/level3.jpg" --quality 3 > /dev/null
check "convert takes its level from the registry" cmp -s "$WORK/level3.jpg" "$WORK/registry.jpg"
wine reg delete 'HKCU\Software\Oxbeam Software\Slidewright' /f > /dev/null 2>&1 || true

cat > "$WORK/show.json" <<'JSON'
{"player": {"width": 320, "height": 240, "bitrate": 40000},
 "summary": {"title": "Crossing", "author": "Ann"},
 "records": [{"kind": 1, "duration": 10000, "text": "C:\\pics\\a.jpg"},
             {"kind": 24, "duration": 8000},
             {"kind": 1, "duration": 10000, "text": "C:\\pics\\b.jpg"}]}
JSON
win create "$(winpath "$WORK/windows.rps")" "$(winpath "$WORK/show.json")" > /dev/null
"$LINUX_CLI" create "$WORK/linux.rps" "$WORK/show.json" > /dev/null
"$LINUX_CLI" dump "$WORK/windows.rps" > "$WORK/windows-by-linux.json"
win dump "$(winpath "$WORK/linux.rps")" | tr -d '\r' > "$WORK/linux-by-windows.json"
"$LINUX_CLI" dump "$WORK/linux.rps" > "$WORK/linux-by-linux.json"
# The summary's code page differs (UTF-8 here, the system's on Windows) and the editing
# time is measured; the rest must not.
strip() { grep -v '"codePage"\|"editingTime"' "$1"; }
check "Linux reads the Windows document as its own" diff <(strip "$WORK/windows-by-linux.json") <(strip "$WORK/linux-by-linux.json")
check "Windows reads the Linux document as Linux does" diff <(strip "$WORK/linux-by-windows.json") <(strip "$WORK/linux-by-linux.json")

# Local publishing as the format's own example: C:\work\show.rps published to
# D:\pub\demo.rp gives D:\pub\show.ram ending file:///D:\pub\demo.rp, and the
# script names C:\pics\a.jpg as file:///C:\pics\a.jpg (here under Z:).
mkdir -p "$WORK/work" "$WORK/pub" "$WORK/pics"
convert -size 320x240 xc:orange "$WORK/pics/a.jpg"
convert -size 320x240 xc:teal "$WORK/pics/b.jpg"
/usr/bin/python3 - "$WORK/show.json" "$(winpath "$WORK/pics")" > "$WORK/local.json" <<'PY'
import json, sys
show = json.load(open(sys.argv[1]))
for record in show["records"]:
    if "text" in record:
        record["text"] = record["text"].replace("C:\\pics", sys.argv[2])
print(json.dumps(show))
PY
win create "$(winpath "$WORK/work/show.rps")" "$(winpath "$WORK/local.json")" > /dev/null
win publish "$(winpath "$WORK/work/show.rps")" --to "$(winpath "$WORK/pub/demo.rp")" --yes > "$WORK/publish.out"
check "publish --to runs in the Windows program" grep -q "^published $(winpath "$WORK/pub/demo.rp" | sed 's/\\/\\\\/g')" "$WORK/publish.out"
check "the metafile lies beside the script, named after the document" test -f "$WORK/pub/show.ram"
check "its last line is file:/// and the script's drive path" \
  test "$(tail -n 1 "$WORK/pub/show.ram")" = "file:///$(winpath "$WORK/pub/demo.rp")"$'\r'
check "... after the source line naming the document" \
  grep -qxF "# Source: $(winpath "$WORK/work/show.rps")"$'\r' "$WORK/pub/show.ram"
check "the script names each picture as file:/// and its drive path" \
  grep -qF "<image handle=\"1\" name=\"file:///$(winpath "$WORK/pics/a.jpg")\"/>"$'\r' "$WORK/pub/demo.rp"
check "every line of the script ends with CR LF" test "$(grep -c $'\r$' "$WORK/pub/demo.rp")" -eq "$(wc -l < "$WORK/pub/demo.rp")"

set +e
win dump NUL > /dev/null 2> "$WORK/nul.err"
code=$?
set -e
check "a device is refused by name (exit 1)" test "$code" -eq 1
check "... as no regular file" grep -qF "slidewright-cli: NUL is not a regular file" "$WORK/nul.err"

set +e
win render "$(winpath "$WORK/windows.rps")" --at 1 -o x.png > /dev/null 2> "$WORK/render.err"
code=$?
set -e
check "render says it needs the full tool (exit 2)" test "$code" -eq 2
check "... and names it" grep -q "needs slidewright-cli-full.exe" "$WORK/render.err"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "every Windows cross check passed"
