#!/usr/bin/env bash
# The script and publish commands, run as a user runs them.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
fail() { echo "FAILED: $*"; exit 1; }

# The worked example: JPEG a (10 s), cross fade (8 s), JPEG b (10 s), 320 x 240.
cat > "$work/demo.json" <<'JSON'
{
  "player": {"width": 320, "height": 240, "background": 0, "bitrate": 0, "url": ""},
  "summary": {"title": "", "author": ""},
  "records": [
    {"kind": 1, "duration": 10000, "text": "/srv/pics/a.jpg"},
    {"kind": 24, "duration": 8000},
    {"kind": 1, "duration": 10000, "text": "/srv/pics/b.jpg"}
  ]
}
JSON
"$SW_CLI" create "$work/demo.rps" "$work/demo.json" > /dev/null
"$SW_CLI" script "$work/demo.rps" --verbose 0 --indent 3 --time-format 1 > "$work/demo.rp"
comment() { printf '   <!-- %-72s -->\r\n' "$1"; }
{
  printf '<imfl>\r\n\r\n   <head\r\n      bitrate="40000"\r\n      timeformat="milliseconds"\r\n'
  printf '      width="320"\r\n      height="240"\r\n      background-color="#000000"\r\n'
  printf '      duration="28000"\r\n   />\r\n\r\n'
  printf '   <image handle="1" name="file:///srv/pics/a.jpg"/>\r\n'
  printf '   <image handle="2" name="file:///srv/pics/b.jpg"/>\r\n\r\n'
  printf '   <wipe start="0" type="normal" direction="right" duration="0" target="1"/>\r\n'
  printf '   <crossfade start="10000" duration="8000" target="2"/>\r\n\r\n'
  comment "Slidewright v. 1.9 report:"
  comment "demo.rp - 0 error(s), 0 warning(s)"
  printf '\r\n</imfl>\r\n'
} > "$work/expected.rp"
cmp "$work/demo.rp" "$work/expected.rp" || fail "the worked example differs"
passed=$((passed + 1))

# Publishing the bundled example: script, metafile, and the document remembers the path.
mkdir -p "$work/show/pub"
cp -r "$SW_SOURCE_DIR/examples/pictures" "$work/show/"
sed "s#examples/pictures#$work/show/pictures#" "$SW_SOURCE_DIR/examples/demo.json" > "$work/show/show.json"
"$SW_CLI" create "$work/show/show.rps" "$work/show/show.json" > /dev/null
"$SW_CLI" publish "$work/show/show.rps" --to "$work/show/pub/show.rp" > /dev/null
grep -q "<image handle=\"1\" name=\"file://$work/show/pictures/sunrise.jpg\"/>" "$work/show/pub/show.rp" \
  || fail "no local image line"
grep -q $'^file://'"$work/show/pub/show.rp"$'\r$' "$work/show/pub/show.ram" || fail "no metafile address"
grep -q "\"publishedScript\": \"$work/show/pub/show.rp\"" <<<"$("$SW_CLI" dump "$work/show/show.rps")" \
  || fail "published script path not saved"
"$SW_CLI" publish "$work/show/show.rps" --to "$work/show/pub/show.rp" > /dev/null
[ -f "$work/show/pub/show.bak" ] || fail "no backup"
passed=$((passed + 1))

# A missing picture without --yes: exit 1, the question named, nothing written.
mkdir -p "$work/missing/pub"
sed "s#examples/pictures#$work/missing/none#" "$SW_SOURCE_DIR/examples/demo.json" > "$work/missing/m.json"
"$SW_CLI" create "$work/missing/m.rps" "$work/missing/m.json" > /dev/null
set +e
"$SW_CLI" publish "$work/missing/m.rps" --to "$work/missing/pub/m.rp" > /dev/null 2> "$work/missing/err"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "publish with a missing picture exited $rc"
grep -q "publishing stopped: the question 'The image source file" "$work/missing/err" || fail "question not named"
[ -z "$(ls -A "$work/missing/pub")" ] || fail "something was written"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
