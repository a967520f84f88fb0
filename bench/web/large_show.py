#!/usr/bin/python3
"""The web page's player on large shows in headless Chromium: the time of a
seek and the memory of the page's processes, read from /proc while the
page works (the sum of RssAnon and RssShmem over Chromium's processes,
the renderer alone beside it, and the JavaScript heap Chromium reports).

  large_show.py pushes  300 pushes of 3840 x 2160 pictures on a 3840 x 2160
                        display: seeks back and forth to 40 instants
                        (goal: each within 200 ms, the peak within twice
                        the memory at rest)
  large_show.py photos  300 cross faded photos of 4000 x 3000 on a
                        1920 x 1080 display: every photo shown in turn, as
                        playing shows them, then 40 seeks (goal: the page
                        under 600 MB)
  large_show.py gifs    12 animated GIFs of 4096 x 4096, each animated in
                        turn on a 1920 x 1080 display (one budget for the
                        page's animations)

"At rest" is the page loaded with its first frame drawn. The page comes
from a web server on 127.0.0.1. SW_WEB_PLAYER names another realpix.js to
measure in place of the one the page writer embeds (to compare with an
earlier player). Environment: SW_WEB_PAGE (the page writer of tests/tools),
SW_SOURCE_DIR; CHROMIUM (default chromium).
"""

import functools
import http.server
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.environ.get("SW_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "web"))
from devtools import Browser  # noqa: E402

PAGE_WRITER = os.environ.get("SW_WEB_PAGE", "web_page")
CHROMIUM = os.environ.get("CHROMIUM", "chromium")
MB = 1024 * 1024


def noise_picture(path, width, height, seed):
    """A photo-like JPEG: smooth colour ramps under fine noise."""
    from PIL import Image
    ramp = Image.linear_gradient("L").resize((width, height))
    noise = Image.effect_noise((width, height), 40 + seed % 7)
    red = Image.blend(ramp, noise, 0.5)
    green = Image.blend(ramp.rotate(90 * (seed % 4), expand=False), noise, 0.3)
    blue = Image.blend(ramp.transpose(Image.Transpose.FLIP_LEFT_RIGHT), noise, 0.4)
    Image.merge("RGB", (red, green, blue)).save(path, quality=90)


def striped_gif(path, size, frames):
    """An animated GIF of few colours (a small file), each frame another stripe."""
    from PIL import Image, ImageDraw
    pictures = []
    for i in range(frames):
        image = Image.new("P", (size, size), 0)
        image.putpalette([0, 0, 0, 250, 250, 250, 200, 40, 40] + [0] * 759)
        ImageDraw.Draw(image).rectangle((i * size // frames, 0, (i + 1) * size // frames - 1, size - 1), fill=1 + i % 2)
        pictures.append(image)
    pictures[0].save(path, save_all=True, append_images=pictures[1:], duration=200, loop=0)


def pushes_show(folder):
    for i in range(10):
        noise_picture(os.path.join(folder, f"p{i}.jpg"), 3840, 2160, i)
    lines = ['<head width="3840" height="2160" duration="301000" bitrate="1000" timeformat="milliseconds"/>']
    lines += [f'<image handle="{i + 1}" name="p{i}.jpg"/>' for i in range(10)]
    directions = ["left", "right", "up", "down"]
    for k in range(300):
        lines.append(f'<wipe type="push" direction="{directions[k % 4]}" start="{k * 1000}" duration="500"'
                     f' target="{k % 10 + 1}"/>')
    instants = [k * 1000 + 250 for k in range(300)]
    return lines, instants


def photos_show(folder):
    bases = []
    for i in range(4):
        base = os.path.join(folder, f"base{i}.jpg")
        noise_picture(base, 4000, 3000, i)
        bases.append(base)
    for k in range(300):
        os.link(bases[k % 4], os.path.join(folder, f"photo{k:03}.jpg"))
    lines = ['<head width="1920" height="1080" duration="901000" bitrate="1000" timeformat="milliseconds"/>']
    lines += [f'<image handle="{k + 1}" name="photo{k:03}.jpg"/>' for k in range(300)]
    lines.append('<fadein start="0" duration="1000" target="1"/>')
    for k in range(1, 300):
        lines.append(f'<crossfade start="{k * 3000}" duration="1000" target="{k + 1}"/>')
    instants = [k * 3000 + 500 for k in range(300)]
    return lines, instants


def gifs_show(folder):
    for i in range(12):
        striped_gif(os.path.join(folder, f"g{i}.gif"), 4096, 4)
    lines = ['<head width="1920" height="1080" duration="36000" bitrate="1000" timeformat="milliseconds"/>']
    lines += [f'<image handle="{i + 1}" name="g{i}.gif"/>' for i in range(12)]
    lines += [f'<animate start="{i * 3000}" duration="3000" target="{i + 1}"/>' for i in range(12)]
    instants = [i * 3000 + 100 * j for i in range(12) for j in (1, 3, 5, 7)]
    return lines, instants


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def descendants(root):
    """The process ids under root (root included)."""
    children = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat") as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(name))
            except (OSError, ValueError, IndexError):
                pass
    found, queue = [], [root]
    while queue:
        pid = queue.pop()
        found.append(pid)
        queue.extend(children.get(pid, []))
    return found


def renderers(root):
    """The renderer processes under root."""
    found = []
    for pid in descendants(root):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as line:
                if b"--type=renderer" in line.read():
                    found.append(pid)
        except OSError:
            pass
    return found


def private_mb(pid):
    """RssAnon + RssShmem of a process, in MB (0 once it is gone)."""
    total = 0
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(("RssAnon:", "RssShmem:")):
                    total += int(line.split()[1])
    except OSError:
        return 0
    return total / 1024


class MemoryWatch:
    """Samples the browser's processes every 20 ms; peak() since the last reset()."""

    def __init__(self, browser_pid, renderer_pids):
        self.browser_pid = browser_pid
        self.renderers = renderer_pids
        self.lock = threading.Lock()
        self.running = True
        self.reset()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def sample(self):
        pids = descendants(self.browser_pid)
        return sum(private_mb(p) for p in pids), sum(private_mb(p) for p in self.renderers)

    def reset(self):
        with self.lock:
            self.top = self.sample()

    def run(self):
        while self.running:
            now = self.sample()
            with self.lock:
                self.top = (max(self.top[0], now[0]), max(self.top[1], now[1]))
            time.sleep(0.02)

    def peak(self):
        with self.lock:
            return self.top

    def stop(self):
        self.running = False
        self.thread.join()


SEEK = """(async () => {
  const player = window.realpixPlayer;
  const before = performance.now();
  player.seek(%d);
  if (player.whenDrawn) await player.whenDrawn();
  return performance.now() - before;
})()"""


def heap_mb(browser):
    return browser.evaluate("performance.memory.usedJSHeapSize") / MB


def measure(mode, work):
    lines, instants = {"pushes": pushes_show, "photos": photos_show, "gifs": gifs_show}[mode](work)
    with open(os.path.join(work, "show.rp"), "w") as out:
        out.write("<imfl>\n" + "\n".join(lines) + "\n</imfl>\n")
    subprocess.run([PAGE_WRITER, os.path.join(work, "show.rp"), work], check=True)
    player = os.environ.get("SW_WEB_PLAYER")
    if player:
        shutil.copy(player, os.path.join(work, "realpix.js"))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=work))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = Browser(CHROMIUM, 1280, 800, flags=["--enable-precise-memory-info"])
    watch = None
    try:
        loading = time.monotonic()
        browser.call("Page.navigate", url=f"http://127.0.0.1:{server.server_port}/index.html")
        browser.wait_for("!!window.realpixPlayer", 600)
        browser.evaluate("window.realpixPlayer.whenDrawn ? window.realpixPlayer.whenDrawn() : 0")
        loaded = time.monotonic() - loading
        watch = MemoryWatch(browser.process.pid, renderers(browser.process.pid))
        time.sleep(1)
        rest = watch.sample()
        rest_heap = heap_mb(browser)
        watch.reset()
        if mode == "photos":
            order = instants + random.Random(1).sample(instants, 40)
        elif mode == "gifs":
            order = instants
        else:
            order = [instants[i] for i in random.Random(1).sample(range(len(instants)), 40)]
        times = [browser.evaluate(SEEK % ms) for ms in order]
        peak = watch.peak()
        peak_heap = heap_mb(browser)
        return {"loaded": loaded, "rest": rest, "rest_heap": rest_heap, "peak": peak, "peak_heap": peak_heap,
                "times": times}
    finally:
        if watch:
            watch.stop()
        browser.close()
        server.shutdown()


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in ("pushes", "photos", "gifs"):
        sys.exit(__doc__)
    mode = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="sw-bench-web-") as work:
        r = measure(mode, work)
    times = sorted(r["times"])
    print(f"web page, {mode}: loaded and drawn in {r['loaded']:.1f} s; {len(times)} seeks: median "
          f"{statistics.median(times):.0f} ms, slowest {times[-1]:.0f} ms")
    print(f"  memory at rest: {r['rest'][0]:.0f} MB (renderer {r['rest'][1]:.0f} MB, JS heap {r['rest_heap']:.0f} MB)")
    print(f"  peak while seeking: {r['peak'][0]:.0f} MB (renderer {r['peak'][1]:.0f} MB, JS heap after "
          f"{r['peak_heap']:.0f} MB), {r['peak'][0] / max(1, r['rest'][0]):.2f} times the memory at rest")


if __name__ == "__main__":
    main()
