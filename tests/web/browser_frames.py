#!/usr/bin/python3
"""The web page's player against the C++ renderer, in headless Chromium.

  browser_frames.py effects  every effect at 0, 50 and 100 % of its run,
                             served from a web server on 127.0.0.1
  browser_frames.py example  the bundled example published with --web and
                             opened from file://
  browser_frames.py orientation
                             JPEG photos of each of the eight EXIF
                             orientations, served and from file://, against
                             the frames render draws of their upright copies
                             (as Pillow turns them)
  browser_frames.py remote   the bundled example published by WebDAV to
                             lighttpd (tests/support/servers.sh) and opened
                             from the server's address; the frames it draws
                             are compared with the remote script fetched back

Each frame is the page in frame mode (index.html#t=MS&frame) photographed by
Chromium, cropped to the display, and compared with what
"slidewright-cli render --at MS" draws for the same script: no channel of
any pixel may differ by more than TOLERANCE. The page must also say that the
frame is drawn (data-ready="1" on <html>).

Environment: SW_CLI (slidewright-cli), SW_WEB_PAGE (the page writer of
tests/tools), SW_SOURCE_DIR, SW_BINARY_DIR; CHROMIUM (default chromium).
"""

import concurrent.futures
import functools
import http.server
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import urllib.parse
import urllib.request

from PIL import Image, ImageChops, ImageOps

# Per channel, 0..255. Browsers and Qt scale and blend pictures with filters
# of their own; what stays within this is the same frame.
TOLERANCE = 12
# Screenshots taken at once.
PARALLEL = 3
BUDGET_MS = 20000

SOURCE = os.environ.get("SW_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
CLI = os.environ.get("SW_CLI", "slidewright-cli")
PAGE_WRITER = os.environ.get("SW_WEB_PAGE", "web_page")
CHROMIUM = os.environ.get("CHROMIUM", "chromium")

# The effect scripts of the golden frames, read from their test
# (tests/preview/tst_GoldenFrames.cpp) so that both play the same ones,
# after the head that test writes: an 80 x 60 display showing sunrise.jpg;
# the effect runs from 1 s to 2 s.
HEAD = ('<imfl>\n<head width="80" height="60" duration="3000" bitrate="1000" timeformat="milliseconds"'
        ' background-color="navy"/>\n<image handle="1" name="sunrise.jpg"/>\n'
        '<image handle="2" name="meadow.jpg"/>\n<image handle="3" name="bounce.gif"/>\n'
        '<fadein start="0" duration="0" target="1"/>\n')


def golden_effects():
    with open(os.path.join(SOURCE, "tests", "preview", "tst_GoldenFrames.cpp"), encoding="utf-8") as source:
        text = source.read()
    effects = {name: body.replace('\\"', '"')
               for name, body in re.findall(r'\{"([a-z-]+)",\s*"(<(?:[^"\\]|\\.)*)"\}', text)}
    if len(effects) < 16:
        sys.exit(f"found {len(effects)} golden effect scripts in tst_GoldenFrames.cpp, expected 16")
    return effects


# Instants of the example (milliseconds): the navy fill, the fade in, the
# first picture, the wipe, the second picture, the fade out, the end.
EXAMPLE_TIMES = [0, 1000, 3000, 5000, 10500, 14000, 18000, 21000]


def chromium_flags(profile, width, height):
    flags = ["--headless=new", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--no-first-run", "--disable-quic", "--hide-scrollbars", "--mute-audio",
             f"--user-data-dir={profile}", f"--window-size={width},{height}",
             f"--virtual-time-budget={BUDGET_MS}"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium refuses to run as root without it
    return flags


def photograph(url, out, width, height):
    """The page at url, cropped to width x height; raises when it never got ready."""
    with tempfile.TemporaryDirectory(prefix="sw-chromium-") as profile:
        shot = os.path.join(profile, "shot.png")
        # The window is larger than the display: small windows are widened.
        command = [CHROMIUM] + chromium_flags(os.path.join(profile, "p"), max(width, 400), max(height, 300))
        command += ["--dump-dom", f"--screenshot={shot}", url]
        run = subprocess.run(command, capture_output=True, text=True, timeout=120)
        if run.returncode != 0 or not os.path.exists(shot):
            raise RuntimeError(f"chromium failed on {url}: {run.stderr[-2000:]}")
        root = re.search(r"<html[^>]*>", run.stdout)
        if not root or 'data-ready="1"' not in root.group(0):
            raise RuntimeError(f"the page never drew its frame: {url}")
        Image.open(shot).convert("RGB").crop((0, 0, width, height)).save(out)


def render(script, ms, out):
    subprocess.run([CLI, "render", script, "--at", str(ms), "-o", out], check=True, capture_output=True)


def difference(a_path, b_path):
    """The largest per-channel difference and where it is."""
    a = Image.open(a_path).convert("RGB")
    b = Image.open(b_path).convert("RGB")
    if a.size != b.size:
        return 256, f"sizes differ: {a.size} and {b.size}"
    diff = ImageChops.difference(a, b)
    worst = max(high for _, high in diff.getextrema())
    where = ""
    if worst > 0:
        pixels = diff.load()
        where = next(f"at {x},{y}" for y in range(a.size[1]) for x in range(a.size[0])
                     if max(pixels[x, y]) == worst)
    return worst, where


def check_comparison(work):
    """The comparison catches a small patch off by one more than the tolerance, and passes one within it."""
    frame = Image.open(os.path.join(SOURCE, "tests", "preview", "golden", "wipe-right-50.png")).convert("RGB")
    original = os.path.join(work, "check-original.png")
    frame.save(original)
    for step in (TOLERANCE, TOLERANCE + 1):
        changed = frame.copy()
        for y in range(30, 33):
            for x in range(40, 43):
                r, g, b = changed.getpixel((x, y))
                changed.putpixel((x, y), (r - step if r > 128 else r + step, g, b))
        path = os.path.join(work, f"check-{step}.png")
        changed.save(path)
        if (difference(path, original)[0] <= TOLERANCE) != (step <= TOLERANCE):
            sys.exit(f"the comparison misjudges a patch changed by {step}")


def compare_all(frames):
    """frames: (label, url, script, ms, width, height, folder); prints each, returns the failures."""
    def one(frame):
        label, url, script, ms, width, height, folder = frame
        browser = os.path.join(folder, f"{label}-browser.png")
        native = os.path.join(folder, f"{label}-native.png")
        try:
            photograph(url, browser, width, height)
            render(script, ms, native)
        except (RuntimeError, subprocess.SubprocessError) as error:
            return label, 999, str(error)
        worst, where = difference(browser, native)
        return label, worst, where

    failures = []
    with concurrent.futures.ThreadPoolExecutor(PARALLEL) as pool:
        for label, worst, where in pool.map(one, frames):
            ok = worst <= TOLERANCE
            print(f"{'ok  ' if ok else 'FAIL'} {label}: largest difference {worst} {where}".rstrip())
            if not ok:
                failures.append(label)
    return failures


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def effects(work):
    pictures = os.path.join(SOURCE, "tests", "preview", "data")
    frames = []
    for name in os.listdir(pictures):
        shutil.copy(os.path.join(pictures, name), work)
    server = serve(work)
    try:
        for name, effect in golden_effects().items():
            page = os.path.join(work, name)
            os.mkdir(page)
            script = os.path.join(page, "show.rp")
            with open(script, "w", encoding="utf-8") as out:
                out.write(HEAD.replace('name="', 'name="../') + effect + "\n</imfl>\n")
            subprocess.run([PAGE_WRITER, script, page], check=True)
            for percent in (0, 50, 100):
                ms = 1000 + percent * 10
                url = f"http://127.0.0.1:{server.server_port}/{name}/index.html#t={ms}&frame"
                frames.append((f"{name}-{percent}", url, script, ms, 80, 60, work))
        return compare_all(frames)
    finally:
        server.shutdown()


def example(work):
    build = os.environ.get("SW_BINARY_DIR", "build")
    made = subprocess.run(["bash", os.path.join(SOURCE, "scripts", "make-example.sh"), build],
                          check=True, capture_output=True, text=True,
                          env=dict(os.environ, SW_EXAMPLE_DIR=os.path.join(work, "example")))
    document = made.stdout.strip()
    page = os.path.join(work, "page")
    subprocess.run([CLI, "publish", document, "--web", page], check=True)
    script = os.path.join(page, "demo.rp")
    index = "file://" + os.path.join(page, "index.html")
    frames = [(f"example-{ms}", f"{index}#t={ms}&frame", script, ms, 320, 240, work) for ms in EXAMPLE_TIMES]
    return compare_all(frames)


class DavServer:
    """lighttpd's WebDAV as the shell tests start it; stopped when the shell that started it ends."""

    def __init__(self):
        servers = os.path.join(SOURCE, "tests", "support", "servers.sh")
        self.shell = subprocess.Popen(
            ["bash", "-c", f'source "{servers}" && sw_start_dav web && echo "$web_PORT $web_ROOT" && read _'],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.shell.stdout.readline().split(maxsplit=1)
        if len(line) != 2:
            self.stop()
            sys.exit("the WebDAV test server did not start")
        self.port, self.root = int(line[0]), line[1].strip()

    def url(self, path):
        return f"http://127.0.0.1:{self.port}/{path}"

    def stop(self):
        self.shell.stdin.close()
        self.shell.wait(timeout=30)


def fetch(url, path):
    with urllib.request.urlopen(url, timeout=30) as answer, open(path, "wb") as out:
        out.write(answer.read())


def remote(work):
    build = os.environ.get("SW_BINARY_DIR", "build")
    made = subprocess.run(["bash", os.path.join(SOURCE, "scripts", "make-example.sh"), build],
                          check=True, capture_output=True, text=True,
                          env=dict(os.environ, SW_EXAMPLE_DIR=os.path.join(work, "example")))
    # A copy: the run writes the pictures' new stamps into the document.
    document = os.path.join(work, "demo.rps")
    shutil.copy(made.stdout.strip(), document)
    server = DavServer()
    try:
        os.mkdir(os.path.join(server.root, "pub"))
        subprocess.run([CLI, "publish", document, "--remote", "dav", "--server", f"127.0.0.1:{server.port}",
                        "--dir", "pub"], check=True, env=dict(os.environ, SLIDEWRIGHT_PASSWORD=""))
        # The script and each picture it names, fetched back from the server.
        fetched = os.path.join(work, "fetched")
        os.makedirs(os.path.join(fetched, "image"))
        script = os.path.join(fetched, "demo.rp")
        fetch(server.url("pub/demo/demo.rp"), script)
        with open(script, encoding="utf-8") as text:
            names = set(re.findall(r'name="image/([^"]+)"', text.read()))
        if not names:
            sys.exit("the remote script names no picture in image/")
        for name in names:
            fetch(server.url("pub/demo/image/" + urllib.parse.quote(name)), os.path.join(fetched, "image", name))
        index = server.url("pub/demo/index.html")
        frames = [(f"remote-{ms}", f"{index}#t={ms}&frame", script, ms, 320, 240, work) for ms in EXAMPLE_TIMES]
        return compare_all(frames)
    finally:
        server.stop()


# Pillow's turn of a picture stored with each EXIF orientation into the
# upright picture, and the one that stores an upright picture so.
UPRIGHT = {2: Image.Transpose.FLIP_LEFT_RIGHT, 3: Image.Transpose.ROTATE_180, 4: Image.Transpose.FLIP_TOP_BOTTOM,
           5: Image.Transpose.TRANSPOSE, 6: Image.Transpose.ROTATE_270, 7: Image.Transpose.TRANSVERSE,
           8: Image.Transpose.ROTATE_90}
STORED = {**UPRIGHT, 6: Image.Transpose.ROTATE_90, 8: Image.Transpose.ROTATE_270}


def oriented_photos(folder):
    """photo-N.jpg stored with EXIF orientation N (1 to 8), all of one
    upright picture (wider than high, a red corner at its top left), and
    upright-N.png, each as Pillow turns it upright."""
    w, h = 60, 40
    upright = Image.new("RGB", (w, h))
    upright.putdata([(200, 40, 40) if x < 20 and y < 14 else (40 + x * 3, 60 + y * 4, 200 - x * 2)
                     for y in range(h) for x in range(w)])
    for n in range(1, 9):
        stored = upright.transpose(STORED[n]) if n in STORED else upright.copy()
        exif = Image.Exif()
        exif[0x0112] = n
        path = os.path.join(folder, f"photo-{n}.jpg")
        stored.save(path, quality=95, exif=exif)
        turned = ImageOps.exif_transpose(Image.open(path))
        if turned.size != (w, h) or turned.getpixel((5, 5))[0] < 150:
            sys.exit(f"the fixture of orientation {n} does not turn upright")
        turned.save(os.path.join(folder, f"upright-{n}.png"))


def orientation(work):
    """The page draws photos of each EXIF orientation upright: its frames
    against render's of the upright copies, from a web server and from
    file:// (frames alone), and while it plays from the web server."""
    oriented_photos(work)
    head = ('<imfl>\n<head width="120" height="80" duration="8000" bitrate="1000" timeformat="milliseconds"'
            ' background-color="navy"/>\n')
    for kind, name in (("page", "photo-{}.jpg"), ("upright", "upright-{}.png")):
        with open(os.path.join(work, f"{kind}.rp"), "w") as out:
            out.write(head + "".join(f'<image handle="{n}" name="{name.format(n)}"/>\n' for n in range(1, 9))
                      + "".join(f'<fadein start="{(n - 1) * 1000}" duration="0" target="{n}"/>\n' for n in range(1, 9))
                      + "</imfl>\n")
    subprocess.run([PAGE_WRITER, os.path.join(work, "page.rp"), work], check=True)
    upright = os.path.join(work, "upright.rp")
    server = serve(work)
    try:
        frames = []
        for n in range(1, 9):
            ms = (n - 1) * 1000 + 500
            for place, index in (("http", f"http://127.0.0.1:{server.server_port}/index.html"),
                                 ("file", "file://" + os.path.join(work, "index.html"))):
                frames.append((f"orientation-{n}-{place}", f"{index}#t={ms}&frame", upright, ms, 120, 80, work))
        failures = compare_all(frames)
        # A playing page decodes from the files' bytes where it can read them.
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        from browser_seek import display_frame, native_layout
        from devtools import Browser
        browser = Browser(CHROMIUM, 400, 300)
        try:
            browser.call("Page.navigate", url=f"http://127.0.0.1:{server.server_port}/index.html")
            native_layout(browser)
            for n in range(1, 9):
                ms = (n - 1) * 1000 + 500
                label = f"orientation-{n}-playing"
                display_frame(browser, ms, 120, 80).save(os.path.join(work, f"{label}-browser.png"))
                render(upright, ms, os.path.join(work, f"{label}-native.png"))
                worst, where = difference(os.path.join(work, f"{label}-browser.png"), os.path.join(work, f"{label}-native.png"))
                print(f"{'ok  ' if worst <= TOLERANCE else 'FAIL'} {label}: largest difference {worst} {where}".rstrip())
                if worst > TOLERANCE:
                    failures.append(label)
        finally:
            browser.close()
        return failures
    finally:
        server.shutdown()


def main():
    modes = {"effects": effects, "example": example, "remote": remote, "orientation": orientation}
    if len(sys.argv) != 2 or sys.argv[1] not in modes:
        sys.exit(__doc__)
    if shutil.which(CHROMIUM) is None:
        sys.exit(f"{CHROMIUM} is not installed (scripts/install-deps.sh installs it)")
    with tempfile.TemporaryDirectory(prefix="sw-web-") as work:
        check_comparison(work)
        failures = modes[sys.argv[1]](work)
        if failures:
            keep = os.environ.get("SW_KEEP_FRAMES")
            if keep:
                shutil.copytree(work, keep, dirs_exist_ok=True)
            sys.exit(f"{len(failures)} frames differ by more than {TOLERANCE}: {' '.join(failures)}")
    print(f"every frame within {TOLERANCE} per channel")


if __name__ == "__main__":
    main()
