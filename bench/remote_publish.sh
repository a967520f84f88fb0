#!/usr/bin/env bash
# Remote publishing over a far link: lighttpd and Debian's Apache (WebDAV,
# Basic authentication) each behind tests/support/servers/delay_proxy.py,
# which holds every chunk 10 ms in each direction. 100 pictures of 20 KB,
# with the web page beside the script, as publishing has it by default.
# Side by side in one run, on the same link:
#   - a first publish, against curl uploading the same files over one
#     connection with the password sent at once (goal: at most 0.25 times);
#   - a re-publish with nothing to send, against curl asking PROPFIND
#     Depth 0 once per picture over one connection (goal: at most 0.05
#     times) and, where rclone is installed, against its nothing-to-copy
#     run (goal: faster); rclone's first copy is shown too.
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
chmod a+rx "$T" # Apache, started as root, runs as a user of its own
export XDG_CONFIG_HOME="$T/config" HOME="$T/home" SLIDEWRIGHT_PASSWORD=secret
mkdir -p "$T/pics" "$HOME"

/usr/bin/python3 - "$T/pics" "$count" <<'PYEOF'
import json, os, sys
folder, count = sys.argv[1], int(sys.argv[2])
records = []
for i in range(count):
    path = os.path.join(folder, "p%03d.jpg" % i)
    with open(path, "wb") as f:
        f.write(b"\xff\xd8\xff" + os.urandom(20 * 1024 - 5) + b"\xff\xd9")
    records.append({"kind": 1, "duration": 1000, "text": path})
with open(os.path.join(folder, "..", "show.json"), "w") as f:
    json.dump({"records": records}, f)
PYEOF
chmod -R a+rX "$T/pics"

seconds() { local start=$EPOCHREALTIME; "$@" >/dev/null 2>"$T/last.err" || { cat "$T/last.err"; exit 1; }; awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {print b - a}'; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN {printf f, a / b}'; }

connections() { mkdir -p "$XDG_CONFIG_HOME/Oxbeam Software"; printf '[Publish]\nConnections=%s\n' "$1" > "$XDG_CONFIG_HOME/Oxbeam Software/Slidewright.conf"; }
fresh() { rm -rf "$T/$1"; mkdir -p "$T/$1"; "$cli" create "$T/$1/show.rps" "$T/show.json" > /dev/null; }
# Our run makes the folder on the server; curl's and rclone's are made for them first.
ours() { "$cli" publish "$T/$1/show.rps" --remote dav --server "$host" --dir "$1" --user alice; }
make_folders() { # PATH...: MKCOL each, straight to the server, untimed
  local path
  for path in "$@"; do curl -sS -o /dev/null -u alice:secret -X MKCOL "http://$direct/$path/"; done
}
curl_upload() {
  local args=() f
  for f in "$T"/pics/*.jpg; do args+=(-T "$f" "http://$host/c$1/show/image/${f##*/}"); done
  curl -sS -f --basic -u alice:secret -H "Content-Type: image/jpeg" -H "Expect:" "${args[@]}"
}
curl_propfind() {
  local urls=() f
  for f in "$T"/pics/*.jpg; do urls+=("http://$host/c$1/show/image/${f##*/}"); done
  curl -sS -f --basic -u alice:secret -X PROPFIND -H "Depth: 0" "${urls[@]}"
}
rclone_copy() {
  rclone copy --config /dev/null --webdav-url "http://$host/k$1/" --webdav-user alice \
    --webdav-pass "$(rclone obscure secret)" "$T/pics" :webdav:show/image
}

bench_server() { # NAME: the server started as BENCH_NAME
  local name=$1 port_var=BENCH_${1}_PORT root_var=BENCH_${1}_ROOT
  direct="127.0.0.1:${!port_var}"
  sw_start_delay "LINK_$name" "${!port_var}" "$delay"
  local link_var=LINK_${name}_PORT
  host="127.0.0.1:${!link_var}"
  : > "$T/ours"; : > "$T/curl"; : > "$T/again"; : > "$T/propfind"; : > "$T/rclone"; : > "$T/rclone_again"
  connections "${CONNECTIONS:-8}"
  local i
  for i in $(seq 1 "$rounds"); do
    make_folders "c$i" "c$i/show" "c$i/show/image"
    seconds curl_upload "$i" >> "$T/curl"
    seconds curl_propfind "$i" >> "$T/propfind"
    fresh "$name$i"
    seconds ours "$name$i" >> "$T/ours"
    seconds ours "$name$i" >> "$T/again"
    if command -v rclone > /dev/null; then
      make_folders "k$i" "k$i/show"
      seconds rclone_copy "$i" >> "$T/rclone"
      seconds rclone_copy "$i" >> "$T/rclone_again"
    fi
  done
  local images="${!root_var}/${name}1/show/image"
  [ "$(ls "$images" | wc -l)" -eq "$count" ] || { echo "$name: our run did not send every picture"; exit 1; }
  cmp -s "$images/p042.jpg" "$T/pics/p042.jpg" || { echo "$name: a picture changed on the way"; exit 1; }

  local ours upload again propfind first_ratio again_ratio
  ours=$(median < "$T/ours"); upload=$(median < "$T/curl")
  again=$(median < "$T/again"); propfind=$(median < "$T/propfind")
  first_ratio=$(ratio "$ours" "$upload" "%.2f"); again_ratio=$(ratio "$again" "$propfind" "%.3f")
  echo "$name: first publish: ours ${ours}s (${CONNECTIONS:-8} connections); curl one connection ${upload}s; ratio $first_ratio (goal <= 0.25)"
  echo "$name: re-publish, nothing to send: ours ${again}s; curl PROPFIND Depth 0 per picture ${propfind}s; ratio $again_ratio (goal <= 0.05)"
  if [ -s "$T/rclone" ]; then
    local first_r again_r
    first_r=$(median < "$T/rclone"); again_r=$(median < "$T/rclone_again")
    echo "$name: rclone copy --transfers 4: first ${first_r}s, nothing to copy ${again_r}s; ours/rclone nothing to send $(ratio "$again" "$again_r" "%.2f") (goal < 1)"
  fi
  awk -v r="$first_ratio" 'BEGIN {exit !(r <= 0.25)}' || echo "$name: first publish slower than 0.25 x curl"
  awk -v r="$again_ratio" 'BEGIN {exit !(r <= 0.05)}' || echo "$name: re-publish slower than 0.05 x curl"
}

echo "link: ${delay} ms each way; $count pictures of 20 KB with the web page; Basic authentication; median of $rounds"
sw_start_dav BENCH_lighttpd alice secret
bench_server lighttpd
sw_start_apache BENCH_apache alice secret
bench_server apache
BENCH_PORT=$BENCH_lighttpd_PORT BENCH_ROOT=$BENCH_lighttpd_ROOT

# Peak memory of one upload, by the picture's size (sparse files: no disk).
big_mb=${BIG_MB:-256}
peak_kb() { # SIZE_MB
  local dir="$T/m$1"
  rm -rf "$dir" "$BENCH_ROOT/m$1"; mkdir -p "$dir" "$BENCH_ROOT/m$1"
  printf '\xff\xd8\xff' > "$dir/big.jpg" # a JPEG's signature: only pictures are sent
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
