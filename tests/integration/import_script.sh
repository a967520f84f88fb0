#!/usr/bin/env bash
# slidewright-cli import as a user runs it: the first program hands it to the
# full tool; a script the records hold whole exits 0, one with a viewchange
# exits 1 with FILE:LINE on standard error and still writes the document,
# which dump reads; a script with nothing usable writes nothing. Under the
# tool's memory cap.
set -euo pipefail
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export XDG_CONFIG_HOME="$T/config"
fail() { echo "$*"; exit 1; }
run() { prlimit --as=$((256 << 20)) -- "$SW_CLI" "$@"; }

mkdir "$T/my pics"
cp "$SW_SOURCE_DIR/examples/pictures/sunrise.jpg" "$T/my pics/sun rise.jpg"
head='<head width="80" height="60" duration="4000" bitrate="1" timeformat="milliseconds"/>'
printf '<imfl>\n%s\n<image handle="3" name="my%%20pics/sun%%20rise.jpg"/>\n<fadein start="0" duration="1000" target="3"/>\n</imfl>\n' \
  "$head" > "$T/whole.rp"
run import "$T/whole.rp" -o "$T/whole.rps" 2> "$T/whole.err" || fail "import exited $?: $(cat "$T/whole.err")"
[ ! -s "$T/whole.err" ] || fail "import reported: $(cat "$T/whole.err")"
run dump "$T/whole.rps" | grep -q "\"text\": \"$T/my pics/sun rise.jpg\"" || fail "the record holds no full path"

printf '<imfl>\n%s\n<image handle="1" name="my pics/sun rise.jpg"/>\n<fadein start="0" duration="1000" target="1"/>\n<viewchange start="2000" duration="500"/>\n</imfl>\n' \
  "$head" > "$T/part.rp"
set +e
run import "$T/part.rp" -o "$T/part.rps" 2> "$T/part.err"; rc=$?
run import "$T/none.rp" -o "$T/none.rps" 2> /dev/null; missing=$?
run import "$T/part.rp" 2> /dev/null; usage=$?
set -e
[ "$rc" -eq 1 ] || fail "import of a viewchange exited $rc"
grep -q "^$T/part.rp:5: viewchange left out" "$T/part.err" || fail "import reported: $(cat "$T/part.err")"
run dump "$T/part.rps" > /dev/null || fail "the document does not read back"
[ "$missing" -eq 1 ] && [ ! -e "$T/none.rps" ] || fail "a missing script exited $missing"
[ "$usage" -eq 2 ] || fail "import without -o exited $usage"

printf '<imfl>\n%s\n<viewchange start="0" duration="500"/>\n</imfl>\n' "$head" > "$T/empty.rp"
set +e
run import "$T/empty.rp" -o "$T/empty.rps" 2> "$T/empty.err"; rc=$?
set -e
[ "$rc" -eq 1 ] && [ ! -e "$T/empty.rps" ] && grep -q "nothing to import" "$T/empty.err" ||
  fail "a script with nothing usable exited $rc: $(cat "$T/empty.err")"
echo "import_script: all passed"
