#!/usr/bin/python3
"""The web page's controls in headless Chromium, driven over the DevTools protocol.

A page of a 200 x 100 display, served from a web server on 127.0.0.1, is
played with the keyboard, scaled to its window and to a screen of twice the
pixel density, and clicked while effects with links show (only http and
https open). A page opened from file:// plays an animated GIF of three
distinct frames.

Environment: SW_WEB_PAGE (the page writer of tests/tools), SW_SOURCE_DIR;
CHROMIUM (default chromium).
"""

import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser  # noqa: E402

SOURCE = os.environ.get("SW_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
PAGE_WRITER = os.environ.get("SW_WEB_PAGE", "web_page")
CHROMIUM = os.environ.get("CHROMIUM", "chromium")

SCRIPT = """<imfl>
<head width="200" height="100" duration="20000" bitrate="1000" timeformat="milliseconds" background-color="navy"/>
<image handle="1" name="sunrise.jpg"/>
<image handle="2" name="meadow.jpg"/>
<fadein start="0" duration="1000" target="1"/>
<crossfade start="8000" duration="1000" target="2" url="LINK"/>
<fill start="12000" color="teal" url="file:///etc/hostname"/>
<fill start="13000" color="olive" url="javascript:document.title='opened'"/>
<fill start="14000" color="purple" url="linked.html"/>
</imfl>
"""

# An animation of three frames of one colour each, 300 ms apiece, played
# from file:// (where the page cannot read the file's bytes).
ANIMATION = """<imfl>
<head width="200" height="100" duration="20000" bitrate="1000" timeformat="milliseconds" background-color="navy"/>
<image handle="1" name="frames.gif"/>
<animate start="0" duration="20000" target="1"/>
</imfl>
"""
FRAME_COLOURS = [(220, 30, 30), (30, 200, 30), (30, 30, 220)]

failures = []


def check(what, ok, detail=""):
    print(f"{'ok  ' if ok else 'FAIL'} {what}{': ' + str(detail) if detail != '' and not ok else ''}")
    if not ok:
        failures.append(what)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def player(browser, field):
    return browser.evaluate(f"window.realpixPlayer.{field}")


def waits(browser, expression):
    """Whether the expression comes true within a generous time (the machine may be busy)."""
    try:
        browser.wait_for(expression, 30)
        return True
    except RuntimeError:
        return False


def keyboard(browser):
    browser.press(" ")
    check("Space plays", player(browser, "playing") is True)
    check("time runs while playing", waits(browser, "window.realpixPlayer.time > 0"))
    browser.press(" ")
    check("Space pauses", player(browser, "playing") is False)
    for key, expected in (("End", 20000), ("Home", 0), ("ArrowRight", 5000), ("ArrowRight", 10000),
                          ("ArrowLeft", 5000)):
        browser.press(key)
        check(f"{key} goes to {expected} ms", player(browser, "time") == expected, player(browser, "time"))
    check("the seek bar follows", browser.evaluate("document.getElementById('realpix-seek').value") == "5000")
    # On the seek bar too the arrows move 5 s; on the loop box Space is its own.
    browser.evaluate("document.getElementById('realpix-seek').focus()")
    browser.press("ArrowRight")
    check("ArrowRight on the seek bar goes to 10000 ms", player(browser, "time") == 10000, player(browser, "time"))
    browser.press("ArrowLeft")
    browser.evaluate("document.getElementById('realpix-loop').focus()")
    browser.press(" ")
    check("Space on the loop box ticks it and does not play",
          player(browser, "loop") is True and player(browser, "playing") is False)
    browser.press(" ")
    browser.evaluate("document.activeElement.blur()")
    check("the time is shown", browser.evaluate("document.getElementById('realpix-time').textContent")
          == "0:05.000 / 0:20.000", browser.evaluate("document.getElementById('realpix-time').textContent"))
    browser.evaluate("document.getElementById('realpix-loop').click()")
    browser.evaluate("window.realpixPlayer.seek(19800)")
    browser.press(" ")
    check("the loop starts again",
          waits(browser, "window.realpixPlayer.playing && window.realpixPlayer.time < 19800"), player(browser, "time"))
    browser.press(" ")
    browser.press("f")
    check("F shows the display on the full screen", waits(browser, "document.fullscreenElement?.id === 'realpix-stage'"))
    browser.press("f")
    check("F again leaves the full screen", waits(browser, "document.fullscreenElement === null"))


def labels(browser):
    unlabelled = browser.evaluate(
        "[...document.querySelectorAll('button, input, canvas')].filter(e => !e.getAttribute('aria-label'))"
        ".map(e => e.id)")
    check("every control has a label", unlabelled == [], unlabelled)


def size(browser, ratio):
    css = browser.evaluate("(c => [c.clientWidth, c.clientHeight, c.width, c.height])"
                           "(document.getElementById('realpix-display'))")
    stage = browser.evaluate("(s => [s.clientWidth, s.clientHeight])(document.getElementById('realpix-stage'))")
    fills = css[0] == stage[0] or css[1] == stage[1]
    check(f"the display fills its window at density {ratio}, aspect kept",
          fills and abs(css[0] - 2 * css[1]) <= 1, (css, stage))
    check(f"the canvas has a pixel per screen pixel at density {ratio}",
          css[2] == round(css[0] * ratio) and css[3] == round(css[1] * ratio), css)


def link(browser, port):
    browser.evaluate("window.realpixPlayer.seek(3000)")
    browser.click(300, 200)
    browser.evaluate("window.realpixPlayer.seek(9000)")
    browser.click(300, 200)
    deadline = time.monotonic() + 20
    opened = []
    while time.monotonic() < deadline:
        opened = [t["url"] for t in browser.targets() if t["type"] == "page" and "linked" in t["url"]]
        if opened:
            break
        time.sleep(0.1)
    check("a click opens the link of the effect showing, once", opened == [f"http://127.0.0.1:{port}/linked.html"],
          opened)
    # Only web addresses open: not a file, a script or a relative name.
    before = len(browser.targets())
    for ms in (12500, 13500, 14500):
        browser.evaluate(f"window.realpixPlayer.seek({ms})")
        browser.click(300, 200)
    time.sleep(2)
    pages = [t["url"] for t in browser.targets() if t["type"] == "page"]
    check("links other than http and https do not open",
          len(browser.targets()) == before and browser.evaluate("document.title") != "opened", pages)


def centre_colour(browser):
    import base64
    import io
    from PIL import Image
    box = browser.evaluate("(r => [r.left + r.width / 2, r.top + r.height / 2])"
                           "(document.getElementById('realpix-display').getBoundingClientRect())")
    shot = browser.call("Page.captureScreenshot", format="png",
                        clip={"x": box[0] - 2, "y": box[1] - 2, "width": 4, "height": 4, "scale": 1})
    return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB").getpixel((2, 2))


def nearest_frame(colour):
    distances = [max(abs(a - b) for a, b in zip(colour, frame)) for frame in FRAME_COLOURS]
    best = min(range(len(FRAME_COLOURS)), key=lambda i: distances[i])
    return best if distances[best] <= 40 else None


def file_animation(browser, work):
    from PIL import Image
    folder = os.path.join(work, "animation")
    os.mkdir(folder)
    frames = [Image.new("RGB", (40, 20), colour) for colour in FRAME_COLOURS]
    frames[0].save(os.path.join(folder, "frames.gif"), save_all=True, append_images=frames[1:], duration=300, loop=0)
    script = os.path.join(folder, "show.rp")
    with open(script, "w") as out:
        out.write(ANIMATION)
    subprocess.run([PAGE_WRITER, script, folder], check=True)
    # The links opened pages of their own: this one comes to the front
    # again, or it would draw no frames to photograph.
    browser.call("Page.bringToFront")
    browser.call("Page.navigate", url="file://" + os.path.join(folder, "index.html"))
    browser.wait_for("!!window.realpixPlayer")
    browser.evaluate("window.realpixPlayer.play()")
    seen = []
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and len(set(seen) - {None}) < len(FRAME_COLOURS):
        seen.append(nearest_frame(centre_colour(browser)))
        time.sleep(0.05)
    check("an animated GIF from file:// shows each of its frames while playing",
          set(seen) - {None} == set(range(len(FRAME_COLOURS))), seen)
    browser.evaluate("window.realpixPlayer.pause()")
    browser.evaluate("window.realpixPlayer.seek(0), window.realpixPlayer.whenDrawn()")
    first = nearest_frame(centre_colour(browser))
    check("paused, the display shows the page's own drawing (the first frame)", first == 0, first)


def main():
    if shutil.which(CHROMIUM) is None:
        sys.exit(f"{CHROMIUM} is not installed (scripts/install-deps.sh installs it)")
    with tempfile.TemporaryDirectory(prefix="sw-web-") as work:
        for name in ("sunrise.jpg", "meadow.jpg"):
            shutil.copy(os.path.join(SOURCE, "tests", "preview", "data", name), work)
        with open(os.path.join(work, "linked.html"), "w") as out:
            out.write("<!DOCTYPE html><title>linked</title>")
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=work))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        port = server.server_port
        script = os.path.join(work, "show.rp")
        with open(script, "w") as out:
            out.write(SCRIPT.replace("LINK", f"http://127.0.0.1:{port}/linked.html"))
        subprocess.run([PAGE_WRITER, script, work], check=True)
        browser = Browser(CHROMIUM, 800, 600)
        try:
            browser.call("Page.navigate", url=f"http://127.0.0.1:{port}/index.html")
            browser.wait_for("!!window.realpixPlayer")
            labels(browser)
            size(browser, 1)
            browser.call("Emulation.setDeviceMetricsOverride", width=700, height=500, deviceScaleFactor=2,
                         mobile=False)
            browser.wait_for("devicePixelRatio === 2 && innerWidth === 700")
            # The emulated window may announce its new width before its new
            # density (a loaded machine shows it): the resize that follows a
            # move to another screen comes once both hold.
            browser.evaluate("window.dispatchEvent(new Event('resize'))")
            browser.evaluate("new Promise(r => requestAnimationFrame(() => r(1)))")
            size(browser, 2)
            keyboard(browser)
            link(browser, port)
            file_animation(browser, work)
        finally:
            browser.close()
            server.shutdown()
    if failures:
        sys.exit(f"{len(failures)} checks failed: {', '.join(failures)}")


if __name__ == "__main__":
    main()
