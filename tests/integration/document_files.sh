#!/usr/bin/env bash
# Documents made by the built tool, checked with independent readers
# (python3-olefile, libgsf), and a document re-packed by libgsf read back.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
fail() { echo "FAIL: $*"; exit 1; }
pass() { passed=$((passed + 1)); }

cat > "$work/show.json" <<'JSON'
{
  "player": {"width": 640, "height": 480, "background": "#FF8000", "bitrate": 20000, "url": "http://show"},
  "summary": {"title": "Show", "author": "Ann Example", "revision": "41"},
  "records": [{"kind": 1, "duration": 10000, "text": "/pics/a.jpg"},
              {"kind": 2, "duration": 10000, "text": "/pics/b.gif"},
              {"kind": 1, "duration": 8000, "text": "/pics/a.jpg"},
              {"kind": 22, "duration": 5000}]
}
JSON
SOURCE_DATE_EPOCH=1700000000 "$SW_CLI" create "$work/show.rps" "$work/show.json" || fail "create"
pass

# olefile: the three streams, and the summary as it decodes it.
/usr/bin/python3 - "$work/show.rps" <<'PY' || fail "olefile"
import sys
import olefile
ole = olefile.OleFileIO(sys.argv[1])
names = sorted("/".join(p) for p in ole.listdir())
assert names == ["\x05DocumentSummaryInformation", "\x05SummaryInformation", "Contents"], names
contents = ole.openstream("Contents").read()
assert contents[:16] == b"\x7b\x09\x01\x00\x0bSlidewright", contents[:16]
assert ole.get_size("Contents") == len(contents)
meta = ole.get_metadata()
assert meta.title == b"Show", meta.title
assert meta.author == b"Ann Example", meta.author
assert meta.last_saved_by == b"Ann Example", meta.last_saved_by
assert meta.revision_number == b"42", meta.revision_number
assert meta.creating_application == b"Slidewright"
assert meta.slides == 2, meta.slides
assert meta.create_time == meta.last_saved_time and meta.create_time.year == 2023
props = ole.getproperties("\x05SummaryInformation")
assert sorted(props) == [0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 18], sorted(props)
PY
pass

# gsf: the listing and the archive's first bytes.
list=$(gsf list "$work/show.rps")
for name in Contents $'\x05SummaryInformation' $'\x05DocumentSummaryInformation'; do
  grep -q " $name\$" <<<"$list" || fail "gsf list lacks $name: $list"
done
# grep -q stops reading at the first match; under pipefail the writer's
# broken pipe would fail the step, so the whole output is taken first.
grep -q "7b 09 01 00 0b 53 6c 69 64 65 77 72 69 67 68 74" <<<"$(gsf dump "$work/show.rps" Contents)" || fail "gsf dump"
pass

# The same streams packed by libgsf, in its own layout, read back the same.
mkdir "$work/streams"
for name in Contents $'\x05SummaryInformation' $'\x05DocumentSummaryInformation'; do
  gsf cat "$work/show.rps" "$name" > "$work/streams/$name"
done
(cd "$work/streams" && gsf createole "$work/repacked.rps" Contents $'\x05SummaryInformation' \
    $'\x05DocumentSummaryInformation' >/dev/null 2>&1) || fail "gsf createole"
"$SW_CLI" dump "$work/show.rps" > "$work/ours.json"
"$SW_CLI" dump "$work/repacked.rps" > "$work/theirs.json" || fail "dump of the repacked file"
cmp -s "$work/ours.json" "$work/theirs.json" || fail "repacked file reads differently"
pass

# Not a document: exit 1 with a message, nothing on standard output.
head -c 3000 /dev/urandom > "$work/random.rps"
set +e
"$SW_CLI" dump "$work/random.rps" > "$work/out.txt" 2> "$work/err.txt"; rc=$?
set -e
[ "$rc" -eq 1 ] || fail "random bytes exited $rc"
grep -q "not a valid document" "$work/err.txt" || fail "no message: $(cat "$work/err.txt")"
[ ! -s "$work/out.txt" ] || fail "output for an invalid file"
pass

echo "$passed passed, 0 failed"
