#!/usr/bin/env bash
# slidewright-cli as two programs behind one command line: the first links
# neither Qt nor the network libraries, loads the settings module only for a
# command that reads a setting, and hands publish, render and lint to
# slidewright-cli-full in its private folder (../lib/slidewright) with
# standard streams and exit code intact.
set -euo pipefail
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export XDG_CONFIG_HOME="$T/config"
mkdir -p "$XDG_CONFIG_HOME/Oxbeam Software"
passed=0
fail() { echo "$*"; exit 1; }

# What the first program needs from the system.
needed=$(readelf -d "$SW_CLI" | awk '/NEEDED/ {print $5}')
for library in libQt6 libcurl libxml2; do
  ! grep -q "$library" <<<"$needed" || fail "slidewright-cli links $library: $needed"
done
loaded() { LD_DEBUG=libs "$SW_CLI" "$@" 2>&1 >/dev/null | grep -c 'calling init:.*libQt6Core' || true; }
[ "$(loaded --version)" -eq 0 ] || fail "--version loaded QtCore"
passed=$((passed + 1))

# A setting is read through the module: Script/Indent from the user's file.
echo '{"records": [{"kind": 1, "duration": 10, "text": "a.jpg"}]}' | "$SW_CLI" create "$T/show.rps" - >/dev/null
printf '[Script]\nIndent=6\n' > "$XDG_CONFIG_HOME/Oxbeam Software/Slidewright.conf"
"$SW_CLI" script "$T/show.rps" | grep -q $'^      <!-- Source: ' || fail "Script/Indent was not read"
[ "$(loaded script "$T/show.rps")" -eq 1 ] || fail "script did not load the settings module"
passed=$((passed + 1))

# The full tool's output, error output and exit code come through unchanged.
printf '<imfl>\n<head width="8" height="6" duration="10" bitrate="1" timeformat="milliseconds"/>\n<bogus/>\n</imfl>\n' \
  > "$T/show.rp"
set +e
"$SW_CLI" lint "$T/show.rp" > "$T/lint.out" 2> "$T/lint.err"; rc=$?
"$SW_CLI" render "$T/missing.rp" --at 0 -o "$T/frame.png" > "$T/render.out" 2> "$T/render.err"; missing=$?
set -e
[ "$rc" -eq 1 ] || fail "lint exited $rc"
grep -qx "$T/show.rp:3: unknown element <bogus> skipped" "$T/lint.out" || fail "lint printed: $(cat "$T/lint.out")"
[ ! -s "$T/lint.err" ] || fail "lint wrote errors: $(cat "$T/lint.err")"
[ "$missing" -eq 1 ] && [ ! -s "$T/render.out" ] && grep -q "^slidewright-cli: " "$T/render.err" ||
  fail "render of a missing script exited $missing: $(cat "$T/render.err")"
"$SW_CLI" render "$T/show.rp" --at 0 -o "$T/frame.png" >/dev/null
[ -s "$T/frame.png" ] || fail "render wrote no frame"
passed=$((passed + 1))

# Without the programs and the module beside it, it says what is missing;
# the commands that need neither still run.
mkdir "$T/alone"
cp "$SW_CLI" "$T/alone/"
set +e
"$T/alone/slidewright-cli" lint "$T/show.rp" 2> "$T/alone.err"; rc=$?
"$T/alone/slidewright-cli" script "$T/show.rps" > /dev/null 2>> "$T/alone.err"; rc2=$?
set -e
[ "$rc" -eq 1 ] && [ "$rc2" -eq 1 ] || fail "a lone slidewright-cli exited $rc and $rc2"
grep -q "cannot run $T/alone/../lib/slidewright/slidewright-cli-full: " "$T/alone.err" || fail "$(cat "$T/alone.err")"
grep -q "cannot load the settings module: " "$T/alone.err" || fail "$(cat "$T/alone.err")"
"$T/alone/slidewright-cli" info "$T/frame.png" | grep -qx "Dimensions: 8 x 6"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
