#!/usr/bin/python3
"""The web page's frames in any order of seeking, in headless Chromium.

One page plays a show of 80 effects: a run of every kind (fills and
pictures over parts of the display, a picture with transparent pixels,
view changes, pushes, an animation), then a fade out over the rest of the
clip behind which more effects complete. The page seeks to 40 instants
backwards, in a shuffled order and forwards, each frame taken from the
display (over the DevTools protocol) and compared with what
"slidewright-cli render --at MS" draws: what the page keeps between frames
(copies of the display, layers of completed effects, decoded pictures
within a small budget) must never show. Served from a web server on
127.0.0.1, with a picture budget of two pictures, so that pictures are
dropped and decoded again.

Environment: SW_CLI, SW_WEB_PAGE (the page writer of tests/tools),
SW_SOURCE_DIR; CHROMIUM (default chromium).
"""

import base64
import functools
import http.server
import io
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading

from PIL import Image, ImageChops, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser  # noqa: E402

SOURCE = os.environ.get("SW_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
CLI = os.environ.get("SW_CLI", "slidewright-cli")
PAGE_WRITER = os.environ.get("SW_WEB_PAGE", "web_page")
CHROMIUM = os.environ.get("CHROMIUM", "chromium")
TOLERANCE = 12  # as browser_frames.py
WIDTH, HEIGHT = 160, 120
BUDGET = 2 * 120 * 90 * 4 * 2 + 1000


def effects():
    """The show's effects, each starting 500 ms after the one before."""
    first = [
        'fadein duration="400" target="1"',
        'crossfade duration="400" target="2" dstx="20" dsty="10" dstw="80" dsth="60"',
        'fill color="maroon" dstx="100" dsty="0" dstw="60" dsth="40"',
        'wipe type="normal" direction="right" duration="400" target="1" dstx="0" dsty="60" dstw="160" dsth="60"',
        'viewchange duration="400" srcx="10" srcy="10" srcw="80" srch="60"',
        'fadein duration="400" target="4"',
        'wipe type="push" direction="up" duration="400" target="2"',
        'animate duration="1400" target="3" dstx="40" dsty="30" dstw="80" dsth="60"',
        'crossfade duration="400" target="1" aspect="false" srcx="0" srcy="0" srcw="100" srch="100"',
        'wipe type="push" direction="left" duration="400" target="1" dstx="80" dsty="0" dstw="80" dsth="120"',
        'fill color="teal"',
        'fadein duration="400" target="4" dstx="0" dsty="0" dstw="100" dsth="80"',
        'wipe type="normal" direction="down" duration="400" target="2"',
        'viewchange duration="400" dstx="20" dsty="20" dstw="120" dsth="80"',
        'wipe type="push" direction="right" duration="400" target="1"',
        'crossfade duration="400" target="2"',
    ]
    behind = [
        'wipe type="push" direction="down" duration="300" target="1"',
        'fill color="olive" dstx="0" dsty="0" dstw="80" dsth="60"',
        'crossfade duration="300" target="2"',
        'wipe type="normal" direction="left" duration="300" target="1"',
        'fill color="purple" dstx="40" dsty="40" dstw="80" dsth="40"',
        'wipe type="push" direction="up" duration="300" target="2" dstx="0" dsty="0" dstw="160" dsth="60"',
    ]
    def tag(body, start):
        name, rest = body.split(" ", 1)
        return f'<{name} start="{start}" {rest}/>'

    lines, start = [], 0
    for k in range(48):
        lines.append(tag(first[k % len(first)], start))
        start += 500
    lines.append(f'<fadeout start="{start}" duration="16000" color="black" dstx="0" dsty="0" dstw="160" dsth="90"/>')
    for k in range(32):
        lines.append(tag(behind[k % len(behind)], start))
        start += 500
        if k == 20:
            lines.append(f'<viewchange start="{start}" duration="300" srcx="20" srcy="0" srcw="60" srch="40"/>')
        if k == 25:
            lines.append(f'<fadein start="{start}" duration="300" target="4" dstx="60" dsty="30" dstw="60" dsth="60"/>')
    return lines, start + 1000


def write_show(work):
    for name in ("sunrise.jpg", "meadow.jpg", "bounce.gif"):
        shutil.copy(os.path.join(SOURCE, "tests", "preview", "data", name), work)
    # A picture with transparent pixels: it covers nothing. Its edge is
    # soft, where the browser's and Qt's scaling filters would differ most.
    alpha = Image.new("L", (64, 48), 0)
    ImageDraw.Draw(alpha).ellipse((6, 6, 57, 41), fill=255)
    disc = Image.new("RGBA", (64, 48), (250, 210, 40, 0))
    disc.putalpha(alpha.filter(ImageFilter.GaussianBlur(3)))
    disc.save(os.path.join(work, "disc.png"))
    lines, duration = effects()
    script = os.path.join(work, "show.rp")
    with open(script, "w") as out:
        out.write(f'<imfl>\n<head width="{WIDTH}" height="{HEIGHT}" duration="{duration}" bitrate="1000"'
                  ' timeformat="milliseconds" background-color="navy"/>\n'
                  '<image handle="1" name="sunrise.jpg"/>\n<image handle="2" name="meadow.jpg"/>\n'
                  '<image handle="3" name="bounce.gif"/>\n<image handle="4" name="disc.png"/>\n'
                  + "\n".join(lines) + "\n</imfl>\n")
    subprocess.run([PAGE_WRITER, script, work], check=True)
    # A budget of about two pictures, so that they come and go (an
    # animation keeps the frames half of it holds: the two of bounce.gif).
    player = os.path.join(work, "realpix.js")
    with open(player) as text:
        code = text.read()
    budget = "const PICTURE_BUDGET_BYTES = 64 * 1024 * 1024;"
    if budget not in code:
        sys.exit("the player names no PICTURE_BUDGET_BYTES to make small")
    with open(player, "w") as text:
        text.write(code.replace(budget, f"const PICTURE_BUDGET_BYTES = {BUDGET};"))
    return script, duration


def native_layout(browser):
    """The playing page (not a frame alone), its display at its own size at the top left."""
    browser.wait_for("!!window.realpixPlayer", 60)
    browser.evaluate("document.documentElement.classList.add('frame'), realpixPlayer.sizeNative(),"
                     " realpixPlayer.seek(0), realpixPlayer.whenDrawn()")


def display_frame(browser, ms, width, height):
    """The display after a seek to ms."""
    browser.evaluate(f"realpixPlayer.seek({ms}), realpixPlayer.whenDrawn()")
    shot = browser.call("Page.captureScreenshot", format="png",
                        clip={"x": 0, "y": 0, "width": width, "height": height, "scale": 1})
    return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    if shutil.which(CHROMIUM) is None:
        sys.exit(f"{CHROMIUM} is not installed (scripts/install-deps.sh installs it)")
    failures = []
    with tempfile.TemporaryDirectory(prefix="sw-web-") as work:
        script, duration = write_show(work)
        instants = sorted(random.Random(7).sample(range(0, duration, 50), 40))
        order = instants[::-1] + random.Random(8).sample(instants, len(instants)) + instants
        native = {}
        for ms in instants:
            path = os.path.join(work, f"native-{ms}.png")
            subprocess.run([CLI, "render", script, "--at", str(ms), "-o", path], check=True, capture_output=True)
            native[ms] = Image.open(path).convert("RGB")
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=work))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        browser = Browser(CHROMIUM, 400, 300)
        try:
            browser.call("Page.navigate", url=f"http://127.0.0.1:{server.server_port}/index.html")
            native_layout(browser)
            for step, ms in enumerate(order):
                frame = display_frame(browser, ms, WIDTH, HEIGHT)
                worst = max(high for _, high in ImageChops.difference(frame, native[ms]).getextrema())
                if worst > TOLERANCE:
                    failures.append(f"{ms} ms (seek {step}): differs by {worst}")
                    frame.save(os.path.join(work, f"browser-{step}-{ms}.png"))
            decoded = browser.evaluate("realpixPlayer.pictures.bytes")
            if decoded > BUDGET + 4 * 320 * 240 * 4:
                failures.append(f"the decoded pictures take {decoded} bytes, past the budget")
        finally:
            browser.close()
            server.shutdown()
        if failures and os.environ.get("SW_KEEP_FRAMES"):
            shutil.copytree(work, os.environ["SW_KEEP_FRAMES"], dirs_exist_ok=True)
    for failure in failures:
        print("FAIL " + failure)
    if failures:
        sys.exit(f"{len(failures)} of {len(order)} frames differ from render --at")
    print(f"{len(order)} frames within {TOLERANCE} per channel of render --at")


if __name__ == "__main__":
    main()
