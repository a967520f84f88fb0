#!/usr/bin/env bash
# Publishes 200 pictures of 100 KB to a local WebDAV server (lighttpd) with
# our publish command, and uploads the same files with curl over one
# connection; compares the median wall times (goal: within 1.5 times curl's).
# Also times a second run with nothing to send (one PROPFIND per picture).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SW_BINARY_DIR:-build-bench}
cli="$build/src/slidewright-cli"
rounds=${ROUNDS:-5}
count=${PICTURES:-200}
limit=1.5
[ -x "$cli" ] || { echo "no $cli; build first"; exit 1; }
source "$root/tests/support/servers.sh"

T=$(mktemp -d)
trap 'sw_stop_servers; rm -rf "$T"' EXIT
export XDG_CONFIG_HOME="$T/config" HOME="$T/home" SLIDEWRIGHT_PASSWORD=""
mkdir -p "$T/pics" "$HOME"

/usr/bin/python3 - "$T/pics" "$count" <<'PYEOF'
import json, os, sys
folder, count = sys.argv[1], int(sys.argv[2])
records = []
for i in range(count):
    path = os.path.join(folder, "p%03d.jpg" % i)
    with open(path, "wb") as f:
        f.write(b"\xff\xd8" + os.urandom(100 * 1024 - 4) + b"\xff\xd9")
    records.append({"kind": 1, "duration": 1000, "text": path})
with open(os.path.join(folder, "..", "show.json"), "w") as f:
    json.dump({"records": records}, f)
PYEOF

seconds() { local start=$EPOCHREALTIME; "$@" >/dev/null 2>&1; awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {print b - a}'; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

sw_start_dav BENCH
host="127.0.0.1:$BENCH_PORT"

fresh() { rm -rf "$BENCH_ROOT/r$1"; mkdir -p "$BENCH_ROOT/r$1"; "$cli" create "$T/show.rps" "$T/show.json"; }
ours_first() { "$cli" publish "$T/show.rps" --remote dav --server "$host" --dir "r$1"; }
ours_again() { "$cli" publish "$T/show.rps" --remote dav --server "$host" --dir "r$1"; }
curl_upload() {
  rm -rf "$BENCH_ROOT/c$1"; mkdir -p "$BENCH_ROOT/c$1/show/image"
  local args=() f
  for f in "$T"/pics/*.jpg; do args+=(-T "$f" "http://$host/c$1/show/image/${f##*/}"); done
  curl -sS -f -H "Content-Type: image/jpeg" -H "Expect:" "${args[@]}"
}

: > "$T/ours"; : > "$T/curl"; : > "$T/again"
for i in $(seq 1 "$rounds"); do
  seconds curl_upload "$i" >> "$T/curl"
  fresh "$i" > /dev/null
  seconds ours_first "$i" >> "$T/ours"
  seconds ours_again "$i" >> "$T/again"
done
[ "$(ls "$BENCH_ROOT/r1/show/image" | wc -l)" -eq "$count" ] || { echo "our run did not send every picture"; exit 1; }

ours=$(median < "$T/ours"); theirs=$(median < "$T/curl"); again=$(median < "$T/again")
ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN {printf "%.2f", a / b}')
echo "publish $count x 100 KB by WebDAV: ours ${ours}s, curl ${theirs}s, ratio $ratio (goal <= $limit)"
echo "second run, nothing to send: ${again}s"
awk -v r="$ratio" -v l="$limit" 'BEGIN {exit !(r <= l)}' || { echo "slower than $limit x curl"; exit 1; }
