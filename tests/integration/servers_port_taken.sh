#!/usr/bin/env bash
# The test servers start on another port when the one found free was taken
# before they could bind it.
set -euo pipefail
source "$SW_SOURCE_DIR/tests/support/servers.sh"

T=$(mktemp -d)
trap 'kill -TERM "$holder" 2>/dev/null || true; sw_stop_servers; rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Someone else listens on a port...
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(600)' > "$T/held" &
holder=$!
for _ in $(seq 1 500); do [ -s "$T/held" ] && break; sleep 0.01; done
taken=$(cat "$T/held")

# ... and each server is first offered that port.
eval "sw_any_free_port() $(declare -f sw_free_port | tail -n +2)"
sw_free_port() {
  if [ -e "$T/offered" ]; then sw_any_free_port; else : > "$T/offered"; echo "$taken"; fi
}

rm -f "$T/offered"
sw_start_dav DAV alice secret
[ "$DAV_PORT" != "$taken" ] || fail "dav: kept the taken port"
echo hello > "$T/hello.txt"
code=$(curl -s -o /dev/null -w '%{http_code}' --max-time 10 -u alice:secret -T "$T/hello.txt" \
  "http://127.0.0.1:$DAV_PORT/hello.txt") || true
[ "$code" = 201 ] || fail "dav: a PUT got '$code'"
sw_sync_log DAV
grep -qx "PUT /hello.txt 201" "$DAV_LOG" || fail "dav: the PUT is not in the log"

rm -f "$T/offered"
sw_start_ftp FTP
[ "$FTP_PORT" != "$taken" ] || fail "ftp: kept the taken port"
/usr/bin/python3 -c '
import ftplib, sys
ftp = ftplib.FTP()
ftp.connect("127.0.0.1", int(sys.argv[1]), timeout=10)
ftp.login("alice", "secret")
ftp.quit()' "$FTP_PORT" || fail "ftp: no login"

rm -f "$T/offered"
sw_start_delay LINK "$DAV_PORT" 0
[ "$LINK_PORT" != "$taken" ] || fail "proxy: kept the taken port"
echo "1 passed, 0 failed"
