#!/usr/bin/env bash
# Ctrl+C during a remote publish over a slow link (a delaying proxy in front
# of lighttpd with Basic authentication): the command stops, says so, exits
# 1 and saves the document with the stamps of the pictures that arrived; the
# next run sends only the rest.
set -euo pipefail
source "$SW_SOURCE_DIR/tests/support/servers.sh"

T=$(mktemp -d)
trap 'sw_stop_servers; rm -rf "$T"' EXIT
export HOME="$T/home" XDG_CONFIG_HOME="$T/config" SLIDEWRIGHT_PASSWORD=secret
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Oxbeam Software" "$T/pics"
# One connection, so the pictures go one after another.
printf '[Publish]\nConnections=1\n' > "$XDG_CONFIG_HOME/Oxbeam Software/Slidewright.conf"
fail() { echo "FAIL: $*"; exit 1; }
count=30

/usr/bin/python3 - "$T/pics" "$count" "$T/show.json" <<'PYEOF'
import json, os, sys
folder, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
records = []
for i in range(count):
    path = os.path.join(folder, "p%02d.jpg" % i)
    with open(path, "wb") as f:
        f.write(b"\xff\xd8\xff" + os.urandom(4000) + b"\xff\xd9")
    records.append({"kind": 1, "duration": 1000, "text": path})
json.dump({"records": records}, open(out, "w"))
PYEOF
"$SW_CLI" create "$T/show.rps" "$T/show.json" > /dev/null

sw_start_dav DAV alice secret
sw_start_delay LINK "$DAV_PORT" 40
publish() {
  "$SW_CLI" publish "$T/show.rps" --remote dav --server "127.0.0.1:$LINK_PORT" --user alice 2> "$T/err" > "$T/out"
}
pictures_sent() { grep -cE "^PUT /show/image/p[0-9]+\.jpg (201|204)$" "$DAV_LOG" || true; }
stamped() {
  "$SW_CLI" dump "$T/show.rps" | /usr/bin/python3 -c '
import json, sys
print(sum(1 for r in json.load(sys.stdin)["records"] if r["stamp"] != 315619200))'
}

# The tool itself in the background (a function would run in a subshell
# that gets the signal instead).
"$SW_CLI" publish "$T/show.rps" --remote dav --server "127.0.0.1:$LINK_PORT" --user alice 2> "$T/err" > "$T/out" &
pid=$!
for _ in $(seq 1 500); do
  [ "$(pictures_sent)" -ge 3 ] && break
  sleep 0.01
done
kill -INT "$pid"
rc=0
wait "$pid" || rc=$?
sw_sync_log DAV
[ "$rc" -eq 1 ] || fail "Ctrl+C: exit $rc ($(cat "$T/err"))"
grep -q "publishing cancelled" "$T/err" || fail "Ctrl+C: no word of it in: $(cat "$T/err")"
! grep -q "published" "$T/out" || fail "Ctrl+C: reported as published"
sent=$(pictures_sent)
kept=$(stamped)
[ "$sent" -ge 3 ] && [ "$sent" -lt "$count" ] || fail "Ctrl+C: $sent pictures sent"
# A picture whose answer was on its way when the run stopped arrived
# unknown to us: it keeps no stamp and goes again.
[ "$kept" -le "$sent" ] && [ "$kept" -ge $((sent - 1)) ] || fail "Ctrl+C: $kept stamps kept for $sent pictures sent"

publish || fail "rerun: $(cat "$T/err")"
sw_sync_log DAV
again=$(grep -c "Transferring file 'p" "$T/err" || true)
[ "$again" -eq $((count - kept)) ] || fail "rerun: sent $again, $((count - kept)) wanted"
# The picture on its way through the slow link when the run stopped may have
# reached the server only after the count above.
arrived=$(( $(pictures_sent) - sent ))
[ "$arrived" -ge "$again" ] && [ "$arrived" -le $((again + 1)) ] || fail "rerun: $arrived arrived for $again sent"
[ "$(stamped)" -eq "$count" ] || fail "rerun: not every picture stamped"
echo "1 passed, 0 failed"
