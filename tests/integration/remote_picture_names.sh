#!/usr/bin/env bash
# Pictures whose names need escaping in a URL ("a b.jpg", "b#1.jpg", "c%.jpg")
# published remotely to a real WebDAV server (lighttpd on 127.0.0.1), the
# published folder fetched back as the server holds it, and the fetched
# script played: every picture is found, and its frames are those of the same
# presentation published locally.
set -euo pipefail
source "$SW_SOURCE_DIR/tests/support/servers.sh"

T=$(mktemp -d)
trap 'sw_stop_servers; rm -rf "$T"' EXIT
export HOME="$T/home" XDG_CONFIG_HOME="$T/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$T/pics" "$T/local" "$T/fetched"
passed=0
fail() { echo "FAIL: $*"; exit 1; }
ok() { passed=$((passed + 1)); }

cp "$SW_SOURCE_DIR/examples/pictures/sunrise.jpg" "$T/pics/a b.jpg"
cp "$SW_SOURCE_DIR/examples/pictures/meadow.jpg" "$T/pics/b#1.jpg"
cp "$SW_SOURCE_DIR/examples/pictures/hills.jpg" "$T/pics/c%.jpg"
cat > "$T/show.json" <<JSON
{"player": {"width": 160, "height": 120},
 "records": [
  {"kind": 1, "duration": 2000, "text": "$T/pics/a b.jpg"},
  {"kind": 24, "duration": 1000},
  {"kind": 1, "duration": 2000, "text": "$T/pics/b#1.jpg"},
  {"kind": 24, "duration": 1000},
  {"kind": 1, "duration": 2000, "text": "$T/pics/c%.jpg"}
]}
JSON
"$SW_CLI" create "$T/show.rps" "$T/show.json" > /dev/null

sw_start_dav DAV
mkdir -p "$DAV_ROOT/pub"
SLIDEWRIGHT_PASSWORD="" "$SW_CLI" publish "$T/show.rps" --remote dav --server "127.0.0.1:$DAV_PORT" --dir pub \
  --user "" --yes > /dev/null 2> "$T/err" || fail "remote publishing: $(cat "$T/err")"
for name in "a b.jpg" "b#1.jpg" "c%.jpg"; do
  cmp -s "$DAV_ROOT/pub/show/image/$name" "$T/pics/$name" || fail "the server does not hold image/$name"
done
grep -qF 'name="image/a%20b.jpg"' "$DAV_ROOT/pub/show/show.rp" || fail "the script does not encode the blank"
ok

# Fetch the folder as a visitor would: list it over WebDAV, then GET every
# file by the address the listing gives, saved under its decoded name.
fetch_folder() { # URL-PATH TARGET
  curl -sf -X PROPFIND -H "Depth: 1" "http://127.0.0.1:$DAV_PORT$1" | /usr/bin/python3 -c '
import sys, urllib.parse, xml.dom.minidom
base = sys.argv[1]
for href in xml.dom.minidom.parse(sys.stdin).getElementsByTagNameNS("DAV:", "href"):
    path = urllib.parse.urlsplit(href.firstChild.data).path
    if path.rstrip("/") != base.rstrip("/"):
        print(path)' "$1" > "$T/listing"
  mkdir -p "$2"
  local path name
  while read -r path; do
    name=$(/usr/bin/python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1].rstrip("/").rsplit("/", 1)[1]))' "$path")
    if [ "${path%/}" != "$path" ]; then
      fetch_folder "$path" "$2/$name"
    else
      curl -sf "http://127.0.0.1:$DAV_PORT$path" -o "$2/$name" || fail "GET $path"
    fi
  done < <(cat "$T/listing")
}
fetch_folder /pub/show/ "$T/fetched/show"
for name in "a b.jpg" "b#1.jpg" "c%.jpg"; do
  cmp -s "$T/fetched/show/image/$name" "$T/pics/$name" || fail "image/$name did not come back whole"
done
cmp -s "$T/fetched/show/show.rp" "$DAV_ROOT/pub/show/show.rp" || fail "the script did not come back whole"
ok

# Published locally only now: a remote run makes the local script its own.
"$SW_CLI" publish "$T/show.rps" --to "$T/local/show.rp" --yes > /dev/null 2>&1 || fail "local publishing"
grep -qF 'name="file://' "$T/local/show.rp" || fail "the local script does not name the files"
"$SW_CLI" lint "$T/fetched/show/show.rp" > "$T/lint" || fail "lint of the fetched script: $(cat "$T/lint")"
ok
for at in 500 2500 4000 6500; do
  "$SW_CLI" render "$T/fetched/show/show.rp" --at "$at" -o "$T/remote-$at.png" 2> "$T/render.err" \
    || fail "render at $at: $(cat "$T/render.err")"
  ! grep -q "picture not found" "$T/render.err" || fail "render at $at: $(cat "$T/render.err")"
  "$SW_CLI" render "$T/local/show.rp" --at "$at" -o "$T/local-$at.png" 2> /dev/null || fail "local render at $at"
  /usr/bin/python3 -c '
import sys
from PIL import Image, ImageChops
a, b = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
assert a.size == b.size == (160, 120), (a.size, b.size)
assert ImageChops.difference(a, b).getbbox() is None, "frames differ"
assert a.getextrema() != ((0, 0), (0, 0), (0, 0)), "a black frame"' "$T/remote-$at.png" "$T/local-$at.png" \
    || fail "the frames at $at differ"
  ok
done
echo "$passed passed, 0 failed"
