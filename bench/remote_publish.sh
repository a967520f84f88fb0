#!/usr/bin/env bash
# Remote publishing over a far link: lighttpd (WebDAV, Basic authentication)
# behind tests/support/servers/delay_proxy.py, which holds every chunk 10 ms in each
# direction. 100 pictures of 20 KB. Side by side in one run, on the same
# link:
#   - a first publish, against curl uploading the same files over one
#     connection with the password sent at once (goal: at most 0.6 times);
#   - a re-publish with nothing to send, against curl asking PROPFIND
#     Depth 0 once per picture over one connection (goal: at most 0.2 times).
# Also shown: the first publish over one connection ("Publish"/"Connections" 1).
# Then memory: the peak resident size of publishing one picture of 1 MB and
# one of BIG_MB (256) MB straight to the server (goal: the big one takes at
# most 32 MB more: an upload is streamed, not read whole).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SW_BINARY_DIR:-build-bench}
cli=${SW_CLI:-$build/src/slidewright-cli}
rounds=${ROUNDS:-3}
count=${PICTURES:-100}
delay=${DELAY_MS:-10}
[ -x "$cli" ] || { echo "no $cli; build first"; exit 1; }
command -v curl > /dev/null || { echo "no curl"; exit 1; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time"; exit 1; }
source "$root/tests/support/servers.sh"

T=$(mktemp -d)
trap 'sw_stop_servers; rm -rf "$T"' EXIT
export XDG_CONFIG_HOME="$T/config" HOME="$T/home" SLIDEWRIGHT_PASSWORD=secret
mkdir -p "$T/pics" "$HOME"

/usr/bin/python3 - "$T/pics" "$count" <<'PYEOF'
import json, os, sys
folder, count = sys.argv[1], int(sys.argv[2])
records = []
for i in range(count):
    path = os.path.join(folder, "p%03d.jpg" % i)
    with open(path, "wb") as f:
        f.write(b"\xff\xd8" + os.urandom(20 * 1024 - 4) + b"\xff\xd9")
    records.append({"kind": 1, "duration": 1000, "text": path})
with open(os.path.join(folder, "..", "show.json"), "w") as f:
    json.dump({"records": records}, f)
PYEOF

seconds() { local start=$EPOCHREALTIME; "$@" >/dev/null 2>"$T/last.err" || { cat "$T/last.err"; exit 1; }; awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {print b - a}'; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

sw_start_dav BENCH alice secret
sw_start_delay LINK "$BENCH_PORT" "$delay"
host="127.0.0.1:$LINK_PORT"

connections() { mkdir -p "$XDG_CONFIG_HOME/Oxbeam Software"; printf '[Publish]\nConnections=%s\n' "$1" > "$XDG_CONFIG_HOME/Oxbeam Software/Slidewright.conf"; }
fresh() { rm -rf "$BENCH_ROOT/$1" "$T/$1"; mkdir -p "$BENCH_ROOT/$1" "$T/$1"; "$cli" create "$T/$1/show.rps" "$T/show.json" > /dev/null; }
ours() { "$cli" publish "$T/$1/show.rps" --remote dav --server "$host" --dir "$1" --user alice; }
curl_upload() {
  rm -rf "$BENCH_ROOT/c$1"; mkdir -p "$BENCH_ROOT/c$1/show/image"
  local args=() f
  for f in "$T"/pics/*.jpg; do args+=(-T "$f" "http://$host/c$1/show/image/${f##*/}"); done
  curl -sS -f --basic -u alice:secret -H "Content-Type: image/jpeg" -H "Expect:" "${args[@]}"
}
curl_propfind() {
  local urls=() f
  for f in "$T"/pics/*.jpg; do urls+=("http://$host/c$1/show/image/${f##*/}"); done
  curl -sS -f --basic -u alice:secret -X PROPFIND -H "Depth: 0" "${urls[@]}"
}

: > "$T/ours"; : > "$T/one"; : > "$T/curl"; : > "$T/again"; : > "$T/propfind"
for i in $(seq 1 "$rounds"); do
  seconds curl_upload "$i" >> "$T/curl"
  seconds curl_propfind "$i" >> "$T/propfind"
  connections 4; fresh "r$i"
  seconds ours "r$i" >> "$T/ours"
  seconds ours "r$i" >> "$T/again"
  connections 1; fresh "s$i"
  seconds ours "s$i" >> "$T/one"
done
[ "$(ls "$BENCH_ROOT/r1/show/image" | wc -l)" -eq "$count" ] || { echo "our run did not send every picture"; exit 1; }
cmp -s "$BENCH_ROOT/r1/show/image/p042.jpg" "$T/pics/p042.jpg" || { echo "a picture changed on the way"; exit 1; }

ours=$(median < "$T/ours"); one=$(median < "$T/one"); upload=$(median < "$T/curl")
again=$(median < "$T/again"); propfind=$(median < "$T/propfind")
first_ratio=$(awk -v a="$ours" -v b="$upload" 'BEGIN {printf "%.2f", a / b}')
again_ratio=$(awk -v a="$again" -v b="$propfind" 'BEGIN {printf "%.3f", a / b}')
echo "link: ${delay} ms each way; $count pictures of 20 KB; Basic authentication; median of $rounds"
echo "first publish: ours ${ours}s (4 connections), ${one}s (1 connection); curl one connection ${upload}s; ratio $first_ratio (goal <= 0.6)"
echo "re-publish, nothing to send: ours ${again}s; curl PROPFIND Depth 0 per picture ${propfind}s; ratio $again_ratio (goal <= 0.2)"
awk -v r="$first_ratio" 'BEGIN {exit !(r <= 0.6)}' || { echo "first publish slower than 0.6 x curl"; exit 1; }
awk -v r="$again_ratio" 'BEGIN {exit !(r <= 0.2)}' || { echo "re-publish slower than 0.2 x curl"; exit 1; }

# Peak memory of one upload, by the picture's size (sparse files: no disk).
big_mb=${BIG_MB:-256}
peak_kb() { # SIZE_MB
  local dir="$T/m$1"
  rm -rf "$dir" "$BENCH_ROOT/m$1"; mkdir -p "$dir" "$BENCH_ROOT/m$1"
  truncate -s "${1}M" "$dir/big.jpg"
  printf '{"records": [{"kind": 1, "duration": 1000, "text": "%s"}]}' "$dir/big.jpg" > "$dir/show.json"
  "$cli" create "$dir/show.rps" "$dir/show.json" > /dev/null
  connections 1
  /usr/bin/time -f %M -o "$dir/peak" "$cli" publish "$dir/show.rps" --remote dav --server "127.0.0.1:$BENCH_PORT" \
    --dir "m$1" --user alice > /dev/null 2> "$dir/err" || { cat "$dir/err"; exit 1; }
  cmp -s "$BENCH_ROOT/m$1/show/image/big.jpg" "$dir/big.jpg" || { echo "the $1 MB picture changed on the way"; exit 1; }
  cat "$dir/peak"
}
small=$(peak_kb 1); big=$(peak_kb "$big_mb")
growth=$(( (big - small) / 1024 ))
echo "peak memory publishing one picture: 1 MB -> $(( small / 1024 )) MB, $big_mb MB -> $(( big / 1024 )) MB; growth ${growth} MB (goal <= 32)"
[ "$growth" -le 32 ] || { echo "memory grows with the picture's size"; exit 1; }
