#!/usr/bin/env bash
# Frames per second of the web page's player in headless Chromium: a 5 s
# cross fade between two 1280 x 720 JPEGs, published with publish --web and
# played from a local web server in a 1280 x 800 window for 5 s of real time (goal:
# at least 60, the rate the browser asks for frames). Also the mean time of
# drawing one frame, which shows the headroom below that rate.
set -euo pipefail
build=${SW_BINARY_DIR:-build-bench}
cli="$build/src/slidewright-cli"
root=$(cd "$(dirname "$0")/.." && pwd)
[ -x "$cli" ] || { echo "no $cli; build first"; exit 1; }
command -v chromium >/dev/null || { echo "chromium is not installed (scripts/install-deps.sh)"; exit 1; }

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export XDG_CONFIG_HOME="$T/config"

# Two smooth 1280 x 720 pictures that differ everywhere.
/usr/bin/python3 - "$T" <<'PY'
import sys
from PIL import Image
w, h = 1280, 720
for name, flip in (("first.jpg", False), ("second.jpg", True)):
    image = Image.new("RGB", (w, h))
    image.putdata([((x * 255 // w) ^ (255 if flip else 0), (y * 255 // h), ((x + y) * 255 // (w + h)))
                   for y in range(h) for x in range(w)])
    image.save(f"{sys.argv[1]}/{name}", quality=90)
PY
cat > "$T/show.json" <<JSON
{"player": {"width": 1280, "height": 720, "background": 0, "bitrate": 20000},
 "records": [{"kind": 1, "duration": 1000, "text": "$T/first.jpg"},
             {"kind": 24, "duration": 5000},
             {"kind": 1, "duration": 1000, "text": "$T/second.jpg"}]}
JSON
"$cli" create "$T/show.rps" "$T/show.json" >/dev/null
"$cli" publish "$T/show.rps" --web "$T/page" >/dev/null
cp "$root/bench/web/measure.js" "$T/page/"
sed -i 's|<script src="realpix.js"></script>|&\n<script src="measure.js"></script>|' "$T/page/index.html"
# The clip starts with the first picture shown: from 1 s on the cross fade runs.
sed -i 's|player.seek(0);|player.seek(1000);|' "$T/page/measure.js"

# The page comes from a web server on 127.0.0.1 that holds back one small
# picture for 7 s: the page's load, after which Chromium prints the page,
# waits until the measurement is done.
/usr/bin/python3 - "$T/page" "$T/port" <<'PY' &
import functools, http.server, sys, time
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        if self.path.startswith("/hold"):
            time.sleep(7)
            self.send_response(204)
            self.end_headers()
            return
        super().do_GET()
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=sys.argv[1]))
open(sys.argv[2], "w").write(str(server.server_port))
server.timeout = 20
for _ in range(40):
    server.handle_request()
PY
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$T"' EXIT
for _ in $(seq 50); do [ -s "$T/port" ] && break; sleep 0.1; done
sed -i 's|<script src="measure.js"></script>|&\n<img src="hold" alt="" hidden>|' "$T/page/index.html"

flags=(--headless=new --disable-gpu --disable-background-networking --disable-component-update --disable-sync
  --no-first-run --disable-quic --hide-scrollbars --user-data-dir="$T/profile" --window-size=1280,800)
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
dom=$(chromium "${flags[@]}" --dump-dom "http://127.0.0.1:$(cat "$T/port")/index.html" 2>/dev/null)
html=$(grep -o '<html[^>]*>' <<<"$dom" | head -1)
fps=$(sed -n 's/.*data-fps="\([^"]*\)".*/\1/p' <<<"$html")
draw=$(sed -n 's/.*data-draw-ms="\([^"]*\)".*/\1/p' <<<"$html")
[ -n "$fps" ] || { echo "the page gave no result: $html"; exit 1; }
echo "web page cross fade, 1280 x 720: $fps frames per second (goal >= 60), $draw ms to draw a frame"
