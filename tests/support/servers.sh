# Test servers for the shell integration tests: source this file, start what
# the test needs, and every server is stopped (SIGTERM) when the shell exits.
#   sw_start_dav NAME [USER PASSWORD [READONLY_PREFIX]]  -> ${NAME}_PORT, ${NAME}_ROOT, ${NAME}_LOG
#   sw_start_nginx NAME [USER PASSWORD [locks]]  -> ${NAME}_PORT, ${NAME}_ROOT, ${NAME}_LOG
#                                nginx's WebDAV: "DAV: 1", or "DAV: 2" alone with locks
#   sw_start_apache NAME [USER PASSWORD]  -> ${NAME}_PORT, ${NAME}_ROOT, ${NAME}_LOG
#                                Debian's Apache (dav, dav_fs, mod_dir at its stock DirectoryIndex),
#                                "DAV: 1,2"; as root it runs as a user id no account has
#   sw_start_ftp NAME [ARGS...]  (ftp_server.py flags: --no-enter DIR, --no-write DIR)
#                                -> ${NAME}_PORT, ${NAME}_ROOT, ${NAME}_LOG (one "STOR path" line per upload,
#                                in the log before the upload is answered)
#   sw_start_silent NAME         -> ${NAME}_PORT: takes connections, never answers
#   sw_start_delay NAME TARGET_PORT MS -> ${NAME}_PORT: a proxy to TARGET_PORT that holds
#                                every chunk MS milliseconds in each direction (a far link)
#   sw_sync_log NAME             waits until the WebDAV server NAME's log shows every answer so far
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

# True when the process holds a listening socket on the port of 127.0.0.1 (a
# port that merely answers may belong to someone else).
sw_listens_on() {
  local pid=$1 port=$2 inode
  for inode in $(awk -v p="$(printf ':%04X' "$port")" '$2 ~ p"$" && $4 == "0A" { print $10 }' /proc/net/tcp); do
    ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF "socket:[$inode]" && return 0
  done
  return 1
}

# Waits until the process listens on the port (10 s at most); false when it
# ended first, as a server does when the port was taken in the meantime.
sw_wait_listening() {
  local pid=$1 port=$2 i
  for i in $(seq 1 500); do
    sw_listens_on "$pid" "$port" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

# Runs STARTER PORT (a function that starts one server in the background) on
# a free port, and on another when the server could not take it: a port found
# free may be taken before the server binds it. Sets SW_PORT.
sw_serve() {
  local starter=$1 attempt port pid
  for attempt in 1 2 3 4 5; do
    port=$(sw_free_port)
    "$starter" "$port"
    pid=$!
    if sw_wait_listening "$pid" "$port"; then
      SW_SERVER_PIDS+=("$pid")
      SW_PORT=$port
      return 0
    fi
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "no test server started on any of 5 ports ($starter)" >&2
  return 1
}

# Waits until every request NAME's WebDAV server answered so far is in its log
# (the lines come through a pipe, a moment after the answers): a marker
# request sent last, and its line waited for (30 s at most).
sw_sync_log() {
  local name=$1 port_var=${1}_PORT log_var=${1}_LOG i
  local mark="/.log-mark-$RANDOM$RANDOM"
  exec 3<> "/dev/tcp/127.0.0.1/${!port_var}"
  printf 'GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' "$mark" >&3
  cat <&3 > /dev/null
  exec 3<&-
  for i in $(seq 1 3000); do
    grep -qF "GET $mark " "${!log_var}" 2>/dev/null && return 0
    sleep 0.01
  done
  echo "the access log of $name did not catch up" >&2
  return 1
}

sw_start_dav() {
  local name=$1
  SW_DAV_DIR="$SW_SERVER_DIR/$name" SW_DAV_USER=${2:-} SW_DAV_PASSWORD=${3:-} SW_DAV_READONLY=${4:-}
  mkdir -p "$SW_DAV_DIR/root"
  sw_serve sw_run_dav
  printf -v "${name}_PORT" '%s' "$SW_PORT"
  printf -v "${name}_ROOT" '%s' "$SW_DAV_DIR/root"
  printf -v "${name}_LOG" '%s' "$SW_DAV_DIR/access.log"
}

sw_run_dav() {
  local port=$1 dir=$SW_DAV_DIR user=$SW_DAV_USER password=$SW_DAV_PASSWORD readonly=$SW_DAV_READONLY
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
mimetype.assign = ( ".html" => "text/html", ".js" => "text/javascript", ".jpg" => "image/jpeg",
                    ".png" => "image/png", ".gif" => "image/gif", ".rp" => "application/vnd.rn-realpix" )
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
  /usr/sbin/lighttpd -D -f "$dir/lighttpd.conf" >> "$dir/output.log" 2>&1 &
}

sw_start_nginx() {
  local name=$1
  SW_NGINX_DIR="$SW_SERVER_DIR/$name" SW_NGINX_LOCKS=${4:-}
  mkdir -p "$SW_NGINX_DIR/root"
  : > "$SW_NGINX_DIR/users"
  if [ -n "${2:-}" ]; then
    printf '%s:%s\n' "$2" "$(openssl passwd -apr1 "$3")" > "$SW_NGINX_DIR/users"
  fi
  SW_NGINX_AUTH=${2:+on}
  sw_serve sw_run_nginx
  printf -v "${name}_PORT" '%s' "$SW_PORT"
  printf -v "${name}_ROOT" '%s' "$SW_NGINX_DIR/root"
  printf -v "${name}_LOG" '%s' "$SW_NGINX_DIR/access.log"
}

# One foreground process, every file it writes in its folder: it runs as
# whoever runs the tests.
sw_run_nginx() {
  local port=$1 dir=$SW_NGINX_DIR methods="PROPFIND OPTIONS" zone="" lock="" auth=""
  if [ -n "$SW_NGINX_LOCKS" ]; then
    methods="$methods LOCK UNLOCK"
    zone="dav_ext_lock_zone zone=locks:1m;"
    lock="dav_ext_lock zone=locks;"
  fi
  [ -n "$SW_NGINX_AUTH" ] && auth="auth_basic \"dav\"; auth_basic_user_file $dir/users;"
  cat > "$dir/nginx.conf" <<CONF
load_module /usr/lib/nginx/modules/ngx_http_dav_ext_module.so;
daemon off;
master_process off;
pid $dir/nginx.pid;
error_log $dir/error.log;
events { worker_connections 64; }
http {
  log_format methods '\$request_method \$request_uri \$status';
  access_log $dir/access.log methods;
  client_body_temp_path $dir/client_body;
  proxy_temp_path $dir/proxy;
  fastcgi_temp_path $dir/fastcgi;
  uwsgi_temp_path $dir/uwsgi;
  scgi_temp_path $dir/scgi;
  $zone
  server {
    listen 127.0.0.1:$port;
    root $dir/root;
    client_max_body_size 0;
    location / {
      dav_methods PUT DELETE MKCOL COPY MOVE;
      dav_ext_methods $methods;
      $lock
      $auth
    }
  }
}
CONF
  /usr/sbin/nginx -e "$dir/error.log" -p "$dir" -c "$dir/nginx.conf" >> "$dir/output.log" 2>&1 &
}

sw_start_apache() {
  local name=$1
  SW_APACHE_DIR="$SW_SERVER_DIR/$name" SW_APACHE_USER=${2:-}
  mkdir -p "$SW_APACHE_DIR/root"
  if [ -n "$SW_APACHE_USER" ]; then
    printf '%s:%s\n' "$2" "$(openssl passwd -apr1 "$3")" > "$SW_APACHE_DIR/users"
  fi
  # Apache serves nothing as root: there it runs as a user id of its own,
  # which owns its folder.
  SW_APACHE_AS=()
  if [ "$(id -u)" -eq 0 ]; then
    chmod a+x "$SW_SERVER_DIR"
    chown -R 47211:47211 "$SW_APACHE_DIR"
    SW_APACHE_AS=(/usr/bin/setpriv --reuid=47211 --regid=47211 --clear-groups)
  fi
  sw_serve sw_run_apache
  printf -v "${name}_PORT" '%s' "$SW_PORT"
  printf -v "${name}_ROOT" '%s' "$SW_APACHE_DIR/root"
  printf -v "${name}_LOG" '%s' "$SW_APACHE_DIR/access.log"
}

# One foreground server (event MPM, one child), every file it writes in its
# folder; the access log gets "METHOD PATH STATUS" lines as the others' do.
sw_run_apache() {
  local port=$1 dir=$SW_APACHE_DIR m access
  {
    printf 'ServerRoot %s\nServerName 127.0.0.1\nListen 127.0.0.1:%s\n' "$dir" "$port"
    printf 'PidFile %s/httpd.pid\nErrorLog %s/error.log\n' "$dir" "$dir"
    for m in mpm_event authz_core authn_core authn_file auth_basic authz_user dir mime dav dav_fs; do
      printf 'LoadModule %s_module /usr/lib/apache2/modules/mod_%s.so\n' "$m" "$m"
    done
    printf 'StartServers 1\nServerLimit 1\nThreadsPerChild 32\nMaxRequestWorkers 32\n'
    printf 'MinSpareThreads 4\nMaxSpareThreads 32\nMaxKeepAliveRequests 0\n'
    printf 'TypesConfig /etc/mime.types\nDavLockDB %s/davlock\nDocumentRoot %s/root\n' "$dir" "$dir"
    printf 'DirectoryIndex index.html index.cgi index.pl index.php index.xhtml index.htm\n'
    printf 'LogFormat "%%r %%>s" requests\nCustomLog "|/bin/sh %s/log.sh" requests\n' "$dir"
    printf '<Directory %s/root>\n  Dav On\n' "$dir"
    if [ -n "$SW_APACHE_USER" ]; then
      printf '  AuthType Basic\n  AuthName dav\n  AuthUserFile %s/users\n  Require valid-user\n' "$dir"
    else
      printf '  Require all granted\n'
    fi
    printf '</Directory>\n'
  } > "$dir/httpd.conf"
  access="$dir/access.log"
  printf 'while read -r method path version status; do printf "%%s %%s %%s\\n" "$method" "$path" "$status"; done >> %s\n' \
    "'$access'" > "$dir/log.sh"
  "${SW_APACHE_AS[@]}" /usr/sbin/apache2 -f "$dir/httpd.conf" -DFOREGROUND >> "$dir/output.log" 2>&1 &
}

sw_start_ftp() {
  local name=$1; shift
  SW_FTP_DIR="$SW_SERVER_DIR/$name" SW_FTP_ARGS=("$@")
  mkdir -p "$SW_FTP_DIR/root"
  sw_serve sw_run_ftp
  printf -v "${name}_PORT" '%s' "$SW_PORT"
  printf -v "${name}_ROOT" '%s' "$SW_FTP_DIR/root"
  printf -v "${name}_LOG" '%s' "$SW_FTP_DIR/uploads.log"
}

sw_run_ftp() {
  /usr/bin/python3 "$SW_SERVERS/ftp_server.py" "$1" "$SW_FTP_DIR/root" alice secret "$SW_FTP_DIR/uploads.log" \
    "${SW_FTP_ARGS[@]}" >> "$SW_FTP_DIR/output.log" 2>&1 &
}

sw_start_silent() {
  sw_serve sw_run_silent
  printf -v "${1}_PORT" '%s' "$SW_PORT"
}

sw_run_silent() {
  /usr/bin/python3 "$SW_SERVERS/silent_server.py" "$1" > /dev/null 2>&1 &
}

sw_start_delay() {
  local name=$1
  SW_DELAY_TARGET=$2 SW_DELAY_MS=$3
  sw_serve sw_run_delay
  printf -v "${name}_PORT" '%s' "$SW_PORT"
}

sw_run_delay() {
  /usr/bin/python3 "$SW_SERVERS/delay_proxy.py" "$1" "$SW_DELAY_TARGET" "$SW_DELAY_MS" > /dev/null 2>&1 &
}
