# Test servers for the shell integration tests: source this file, start what
# the test needs, and every server is stopped (SIGTERM) when the shell exits.
#   sw_start_dav NAME [USER PASSWORD [READONLY_PREFIX]]  -> ${NAME}_PORT, ${NAME}_ROOT, ${NAME}_LOG
#   sw_start_ftp NAME [ARGS...]  (ftp_server.py flags: --no-enter DIR, --no-write DIR)
#                                -> ${NAME}_PORT, ${NAME}_ROOT, ${NAME}_LOG (one "STOR path" line per upload)
#   sw_start_silent NAME         -> ${NAME}_PORT: takes connections, never answers
#   sw_start_delay NAME TARGET_PORT MS -> ${NAME}_PORT: a proxy to TARGET_PORT that holds
#                                every chunk MS milliseconds in each direction (a far link)
# Users of FTP servers are alice / secret.

SW_SERVER_DIR=$(mktemp -d)
SW_SERVER_PIDS=()
SW_SERVERS=$(cd "$(dirname "${BASH_SOURCE[0]}")/servers" && pwd)

sw_stop_servers() {
  local pid
  for pid in "${SW_SERVER_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  # A server that has not ended 5 s after SIGTERM is killed.
  local i alive
  for i in $(seq 1 100); do
    alive=()
    for pid in "${SW_SERVER_PIDS[@]}"; do kill -0 "$pid" 2>/dev/null && alive+=("$pid"); done
    [ ${#alive[@]} -eq 0 ] && break
    sleep 0.05
  done
  for pid in "${alive[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  for pid in "${SW_SERVER_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$SW_SERVER_DIR"
}
trap sw_stop_servers EXIT

# A free port below the range the system hands out for outgoing and FTP data
# connections, so none of those takes it before the server starts.
sw_free_port() {
  /usr/bin/python3 - <<'PY'
import random, socket
try:
    high = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
except (OSError, ValueError, IndexError):
    high = 32768
candidates = [random.randrange(10000, high) for _ in range(100)] if high > 11000 else []
for port in candidates + [0]:
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
        print(s.getsockname()[1])
        break
    except OSError:
        pass
    finally:
        s.close()
PY
}

# Waits until something listens on the port (5 s at most).
sw_wait_port() {
  local port=$1 i
  for i in $(seq 1 250); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    sleep 0.02
  done
  echo "nothing listens on port $port" >&2
  return 1
}

sw_start_dav() {
  local name=$1 user=${2:-} password=${3:-} readonly=${4:-}
  local dir="$SW_SERVER_DIR/$name" port
  port=$(sw_free_port)
  mkdir -p "$dir/root"
  local modules='"mod_webdav", "mod_accesslog"'
  [ -n "$user" ] && modules="$modules, \"mod_auth\", \"mod_authn_file\""
  cat > "$dir/lighttpd.conf" <<CONF
server.document-root = "$dir/root"
server.bind = "127.0.0.1"
server.port = $port
server.errorlog = "$dir/error.log"
server.upload-dirs = ( "$dir" )
server.modules = ( $modules )
accesslog.filename = "|/bin/cat >> $dir/access.log"
accesslog.format = "%m %U %s"
webdav.activate = "enable"
webdav.is-readonly = "disable"
webdav.sqlite-db-name = "$dir/webdav.sqlite"
CONF
  if [ -n "$user" ]; then
    printf '%s:%s\n' "$user" "$password" > "$dir/users"
    cat >> "$dir/lighttpd.conf" <<CONF
auth.backend = "plain"
auth.backend.plain.userfile = "$dir/users"
auth.require = ( "" => ( "method" => "basic", "realm" => "dav", "require" => "valid-user" ) )
CONF
  fi
  if [ -n "$readonly" ]; then
    printf '$HTTP["url"] =^ "%s" { webdav.is-readonly = "enable" }\n' "$readonly" >> "$dir/lighttpd.conf"
  fi
  /usr/sbin/lighttpd -D -f "$dir/lighttpd.conf" > "$dir/output.log" 2>&1 &
  SW_SERVER_PIDS+=($!)
  sw_wait_port "$port"
  printf -v "${name}_PORT" '%s' "$port"
  printf -v "${name}_ROOT" '%s' "$dir/root"
  printf -v "${name}_LOG" '%s' "$dir/access.log"
}

sw_start_ftp() {
  local name=$1; shift
  local dir="$SW_SERVER_DIR/$name" port
  port=$(sw_free_port)
  mkdir -p "$dir/root"
  /usr/bin/python3 "$SW_SERVERS/ftp_server.py" "$port" "$dir/root" alice secret "$dir/uploads.log" "$@" \
    > "$dir/output.log" 2>&1 &
  SW_SERVER_PIDS+=($!)
  sw_wait_port "$port"
  printf -v "${name}_PORT" '%s' "$port"
  printf -v "${name}_ROOT" '%s' "$dir/root"
  printf -v "${name}_LOG" '%s' "$dir/uploads.log"
}

sw_start_silent() {
  local name=$1 port
  port=$(sw_free_port)
  /usr/bin/python3 "$SW_SERVERS/silent_server.py" "$port" > /dev/null 2>&1 &
  SW_SERVER_PIDS+=($!)
  sw_wait_port "$port"
  printf -v "${name}_PORT" '%s' "$port"
}

sw_start_delay() {
  local name=$1 target=$2 delay=$3 port
  port=$(sw_free_port)
  /usr/bin/python3 "$SW_SERVERS/delay_proxy.py" "$port" "$target" "$delay" > /dev/null 2>&1 &
  SW_SERVER_PIDS+=($!)
  sw_wait_port "$port"
  printf -v "${name}_PORT" '%s' "$port"
}
