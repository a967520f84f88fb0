#!/usr/bin/env bash
# Publishing to real WebDAV (lighttpd, nginx) and FTP (pyftpdlib) servers on
# 127.0.0.1, as a user runs the tool: the first run sends everything, an
# unchanged second run no picture, a touched picture goes alone, a new server
# gets everything, and each failure ends with its message and no hang.
set -euo pipefail
source "$SW_SOURCE_DIR/tests/support/servers.sh"

T=$(mktemp -d)
trap 'sw_stop_servers; rm -rf "$T"' EXIT
export HOME="$T/home" XDG_CONFIG_HOME="$T/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$T/pics"
# Hidden limits, so the silent server is given up on in seconds.
export SLIDEWRIGHT_CONNECT_TIMEOUT=2 SLIDEWRIGHT_STALL_TIMEOUT=2
passed=0
fail() { echo "FAIL: $*"; for f in "$SW_SERVER_DIR"/*/access.log; do echo "== $f"; tail -5 "$f"; done; exit 1; }
ok() { passed=$((passed + 1)); }

cp "$SW_SOURCE_DIR/examples/pictures/sunrise.jpg" "$T/pics/sunrise.jpg"
cp "$SW_SOURCE_DIR/examples/pictures/meadow.jpg" "$T/pics/meadow.jpg"
cp "$SW_SOURCE_DIR/examples/pictures/hills.jpg" "$T/pics/hills.jpg"
cat > "$T/show.json" <<JSON
{"records": [
  {"kind": 1, "duration": 3000, "text": "$T/pics/sunrise.jpg"},
  {"kind": 24, "duration": 1000},
  {"kind": 1, "duration": 3000, "text": "$T/pics/meadow.jpg"},
  {"kind": 1, "duration": 3000, "text": "$T/pics/hills.jpg"},
  {"kind": 1, "duration": 3000, "text": "$T/pics/sunrise.jpg"}
]}
JSON

new_document() { "$SW_CLI" create "$T/show.rps" "$T/show.json" > /dev/null; }

# "picture=stamp" per picture record, in order.
stamps() {
  "$SW_CLI" dump "$T/show.rps" | /usr/bin/python3 -c '
import json, os, sys
for r in json.load(sys.stdin)["records"]:
    if 1 <= r["kind"] <= 4:
        print(os.path.basename(r["text"]) + "=" + str(r["stamp"]))'
}

publish() { # METHOD PORT [DIR [extra args]]
  local method=$1 port=$2 dir=${3:-}; shift 3 || shift $#
  SLIDEWRIGHT_PASSWORD=${PASSWORD-} "$SW_CLI" publish "$T/show.rps" --remote "$method" \
    --server "127.0.0.1:$port" --dir "$dir" --user "${USER_NAME-}" "$@" 2> "$T/err" > /dev/null
}
# The WebDAV server's log lines come a moment after its answers.
settle() { [ "$1" != dav ] || sw_sync_log "$2"; }

# Picture uploads in a server log, by name.
dav_sent() { grep -E "^PUT /pub/show/image/[^ ]+ (201|204)$" "$1" 2>/dev/null | sed 's|.*/||; s| .*||' | sort | tr '\n' ' ' || true; }
ftp_sent() { grep -E "^STOR pub/show/image/" "$1" 2>/dev/null | sed 's|.*/||' | sort | tr '\n' ' ' || true; }

incremental() { # METHOD sent-function log-variable-name
  local method=$1 sent=$2 name=$3 port_var=${3}_PORT log_var=${3}_LOG root_var=${3}_ROOT
  local port=${!port_var} log=${!log_var} root=${!root_var}
  new_document
  mkdir -p "$root/pub"
  publish "$method" "$port" pub || fail "$method first run: $(cat "$T/err")"
  settle "$method" "$name"
  [ "$($sent "$log")" = "hills.jpg meadow.jpg sunrise.jpg " ] || fail "$method first run sent: $($sent "$log")"
  [ -f "$root/pub/show/show.rp" ] || fail "$method: no script on the server"
  grep -q 'image/meadow.jpg' "$root/pub/show/show.rp" || fail "$method: the script does not name image/"
  cmp -s "$root/pub/show/image/hills.jpg" "$T/pics/hills.jpg" || fail "$method: picture changed on the way"
  grep -q "Transferring file 'meadow.jpg'" "$T/err" || fail "$method: no progress line"
  local first; first=$(stamps)
  # 315619200 is the "never sent" stamp (1980-01-02 00:00:00, TZ=UTC).
  ! grep -q '=315619200$' <<< "$first" || fail "$method: a sent picture kept the never-sent stamp"
  ok

  : > "$T/before"; cp "$log" "$T/before"
  publish "$method" "$port" pub || fail "$method second run: $(cat "$T/err")"
  settle "$method" "$name"
  [ "$($sent "$log")" = "$($sent "$T/before")" ] || fail "$method: an unchanged run sent pictures"
  [ "$(stamps)" = "$first" ] || fail "$method: stamps changed without a send"
  ok

  touch -d "@$(( $(date +%s) + 7200 ))" "$T/pics/meadow.jpg"
  publish "$method" "$port" pub || fail "$method third run: $(cat "$T/err")"
  settle "$method" "$name"
  [ "$($sent "$log")" = "hills.jpg meadow.jpg meadow.jpg sunrise.jpg " ] || fail "$method touched: $($sent "$log")"
  local third; third=$(stamps)
  [ "$(grep -v meadow <<< "$third")" = "$(grep -v meadow <<< "$first")" ] || fail "$method: other stamps changed"
  [ "$(grep meadow <<< "$third")" != "$(grep meadow <<< "$first")" ] || fail "$method: the sent picture kept its stamp"
  ok
}

# --- WebDAV
sw_start_dav DAV
PASSWORD="" USER_NAME="" incremental dav dav_sent DAV

sw_start_dav DAV2
mkdir -p "$DAV2_ROOT/pub"
PASSWORD="" USER_NAME="" publish dav "$DAV2_PORT" pub || fail "dav new server: $(cat "$T/err")"
sw_sync_log DAV2
[ "$(dav_sent "$DAV2_LOG")" = "hills.jpg meadow.jpg sunrise.jpg " ] || fail "dav: a new server did not get everything"
ok

sw_start_dav AUTH alice secret /pub/locked/
mkdir -p "$AUTH_ROOT/pub/locked" "$AUTH_ROOT/pub/show/image"
expect_message() { # text, then the command
  local text=$1; shift
  local rc=0
  "$@" || rc=$?
  [ "$rc" -eq 1 ] || fail "expected failure for: $text (rc $rc)"
  grep -qF -- "$text" "$T/err" || fail "missing message '$text' in: $(cat "$T/err")"
  ok
}
new_document
before=$(stamps)
PASSWORD=wrong USER_NAME=alice expect_message "Sorry, cannot connect to DAV" publish dav "$AUTH_PORT" pub
PASSWORD=secret USER_NAME=alice expect_message "Sorry, couldn't access the project" publish dav "$AUTH_PORT" pub/locked
sw_start_dav RO "" "" /pub/show/image/
mkdir -p "$RO_ROOT/pub/show/image"
PASSWORD="" USER_NAME="" expect_message "Sorry, failed to transfer image(s) to directory:" publish dav "$RO_PORT" pub
[ "$(stamps)" = "$before" ] || fail "dav: refused pictures got stamps"
sw_start_silent QUIET
start=$(date +%s)
PASSWORD="" USER_NAME="" expect_message "Sorry, cannot connect to DAV" publish dav "$QUIET_PORT" pub
[ $(( $(date +%s) - start )) -lt 60 ] || fail "dav: the silent server held the run"

# nginx with Debian's WebDAV modules: "DAV: 1", and "DAV: 2" alone with its
# lock zone (and Basic authentication).
sw_start_nginx NGINX
PASSWORD="" USER_NAME="" incremental dav dav_sent NGINX
touch -d "@$(( $(date +%s) - 7200 ))" "$T/pics/meadow.jpg"
sw_start_nginx NGINXLOCK alice secret locks
PASSWORD=secret USER_NAME=alice incremental dav dav_sent NGINXLOCK
touch -d "@$(( $(date +%s) - 7200 ))" "$T/pics/meadow.jpg"
PASSWORD=wrong USER_NAME=alice expect_message "The server refused the user name or password." \
  publish dav "$NGINXLOCK_PORT" pub

# "/pub/" is the folder pub: no "//" in any URL, and a second run learns
# what the image folder holds from its one listing, asking about no picture.
sw_start_nginx SLASHES
mkdir -p "$SLASHES_ROOT/pub"
new_document
for run in 1 2; do
  PASSWORD="" USER_NAME="" publish dav "$SLASHES_PORT" /pub/ || fail "dav /pub/ run $run: $(cat "$T/err")"
done
sw_sync_log SLASHES
! grep -q '//' "$SLASHES_LOG" || fail "dav /pub/: a URL with //: $(grep '//' "$SLASHES_LOG")"
! grep -qE '^PROPFIND /pub/show/image/[^ ]+ ' "$SLASHES_LOG" || fail "dav /pub/: pictures asked about one by one"
[ -f "$SLASHES_ROOT/pub/show/image/hills.jpg" ] || fail "dav /pub/: no picture"
ok

# The document named without a folder, in the working folder: the metafile
# goes beside it.
rm -f "$T/show.ram"
(cd "$T" && SLIDEWRIGHT_PASSWORD="" "$SW_CLI" publish show.rps --remote dav --server "127.0.0.1:$NGINX_PORT" \
  --dir pub 2> "$T/err" > /dev/null) || fail "dav from the document's folder: $(cat "$T/err")"
grep -q "127.0.0.1:$NGINX_PORT/pub/show/show.rp" "$T/show.ram" || fail "dav from the document's folder: no metafile"
ok

# --- FTP
touch -d "@$(( $(date +%s) - 7200 ))" "$T/pics/meadow.jpg"
sw_start_ftp FTP
PASSWORD=secret USER_NAME=alice incremental ftp ftp_sent FTP

sw_start_ftp FTP2
mkdir -p "$FTP2_ROOT/pub"
PASSWORD=secret USER_NAME=alice publish ftp "$FTP2_PORT" pub || fail "ftp new server: $(cat "$T/err")"
[ "$(ftp_sent "$FTP2_LOG")" = "hills.jpg meadow.jpg sunrise.jpg " ] || fail "ftp: a new server did not get everything"
ok

sw_start_ftp FTPLOCK --no-write pub/show/image
new_document
before=$(stamps)
PASSWORD=wrong USER_NAME=alice expect_message "FTP Error Message:" publish ftp "$FTPLOCK_PORT" pub
# A missing directory is made, unless the server refuses it.
PASSWORD=secret USER_NAME=alice expect_message "remote directory:" publish ftp "$FTPLOCK_PORT" pub/show/image/new
grep -qF "The folder 'pub/show/image/new' could not be made." "$T/err" || fail "ftp: the message does not name the folder"
# Refused stores fail the run, as over WebDAV; the pictures keep their stamps.
PASSWORD=secret USER_NAME=alice expect_message "Sorry, failed to transfer image(s) to directory:" \
  publish ftp "$FTPLOCK_PORT" pub
[ "$(stamps)" = "$before" ] || fail "ftp: refused pictures got stamps"
[ -z "$(ftp_sent "$FTPLOCK_LOG")" ] || fail "ftp: a refused picture arrived"
ok
start=$(date +%s)
PASSWORD=secret USER_NAME=alice expect_message "FTP Error Message:" publish ftp "$QUIET_PORT" pub
[ $(( $(date +%s) - start )) -lt 60 ] || fail "ftp: the silent server held the run"

# The password never reaches the profile.
! grep -rq secret "$XDG_CONFIG_HOME" || fail "the password was stored"
ok
echo "$passed passed, 0 failed"
