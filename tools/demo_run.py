#!/usr/bin/env python3
"""Runs svrail in a private Xvfb and uses it as a player would: screenshots of the main
window, a click on the first skin, a press of the apply button, the guide window, and the package's
entries. Called by run.sh when there is no display:
    demo_run.py DEMO_FOLDER GAME_FOLDER SVRAIL_XSHOT"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

TWIPS_PER_PIXEL = 15  # Xvfb runs at 96 dots per inch


def px(twips):
    return round(twips / TWIPS_PER_PIXEL)


class Display:
    """A private Xvfb, with no window manager: the tool's windows place, shape and move themselves.
    Every process it starts is ended by its id in close(), also when a step of the set-up fails
    part-way (use it in a with statement)."""

    def __init__(self, xshot):
        self.xshot = xshot
        self.procs = []
        self.runtime = tempfile.mkdtemp(prefix="svrail-run-")
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self, args, **kw):
        p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        self.procs.append(p)
        return p

    def _start(self):
        r, w = os.pipe()
        try:
            self.start(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp"],
                       pass_fds=(w,))
        finally:
            os.close(w)
        number = b""
        with os.fdopen(r, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(16)
                if not chunk:
                    raise SystemExit("Xvfb did not start")
                number += chunk
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(), QT_QPA_PLATFORM="xcb",
                        XDG_RUNTIME_DIR=self.runtime)
        self.check("xset", "r", "off")
        self.check("xsetroot", "-solid", "#2b4a6f")

    def check(self, *args):
        subprocess.run(args, env=self.env, check=True, stdout=subprocess.DEVNULL)

    def run(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True).stdout

    def wait(self, cond, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            if cond():
                return True
            time.sleep(0.1)
        print(f"  (gave up waiting for {what})")
        return False

    def window(self, name, seconds=10):
        found = []

        def look():
            out = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$").split()
            found[:] = out
            return bool(out)
        self.wait(look, seconds, f"a window named {name!r}")
        return found[0] if found else None

    def geometry(self, wid):
        info = {}
        for line in self.run("xwininfo", "-id", wid).splitlines():
            if ":" in line:
                k, v = line.split(":", 1)
                info[k.strip()] = v.strip()
        return int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]), \
            int(info["Width"]), int(info["Height"])

    def click(self, x, y):
        self.run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def shot(self, path, wid=None, margin=12):
        """A screenshot of the screen, or of a window with a margin of the desktop around it."""
        area = []
        if wid:
            x, y, w, h = self.geometry(wid)
            area = [str(x - margin), str(y - margin), str(w + 2 * margin), str(h + 2 * margin)]
        if subprocess.run([self.xshot, path] + area, env=self.env).returncode == 0:
            print(f"  screenshot: {path}")

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self.procs = []
        shutil.rmtree(self.runtime, ignore_errors=True)


def main():
    demo, game, xshot = sys.argv[1], sys.argv[2], sys.argv[3]
    # Ended from outside (a terminal closed, a CI step's time out): the X server and the tool end too.
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda number, frame: sys.exit(128 + number))
    package = os.path.join(game, "Stormvault", "PakSkin.pk3")
    staging = os.path.join(os.environ["WINEPREFIX"], "drive_c", "models")
    with Display(xshot) as d:
        tool = d.start([os.path.join(demo, "program", "svrail")], env=d.env, cwd=tempfile.gettempdir())
        main_win = d.window("SV Vevevoz BETA", 60)  # a first start on a busy machine can take a while
        if not main_win:
            raise SystemExit("the main window did not appear")
        left, top, _, _ = d.geometry(main_win)
        d.shot(os.path.join(demo, "main.png"), main_win)

        # The first skin of the list (the second row, below the game's own railgun; rows are 16 pixels
        # high), then the button beside "Apply the skin".
        d.click(left + px(3240) + 30, top + px(960) + 24)
        time.sleep(0.5)
        d.shot(os.path.join(demo, "main-preview.png"), main_win)
        d.click(left + px(6120) + px(200) // 2, top + px(2640) + px(200) // 2)
        d.wait(lambda: os.path.exists(package) and not os.path.exists(staging), 30, "the package")
        time.sleep(0.3)
        d.shot(os.path.join(demo, "main-applied.png"), main_win)

        # The guide, in the main window's place.
        d.click(left + px(6120) + px(200) // 2, top + px(2880) + px(200) // 2)
        guide = d.window("Form2", 5)
        if guide:
            gx, gy, _, _ = d.geometry(guide)
            d.run("xdotool", "mousemove", str(gx + px(6240) + 10), str(gy + px(2760) + 10), "mousedown", "1")
            time.sleep(0.6)
            d.run("xdotool", "mouseup", "1")
            d.shot(os.path.join(demo, "guide.png"), guide)
            d.click(gx + px(840) + px(200) // 2, gy + px(3120) + px(200) // 2)
            main_win = d.window("SV Vevevoz BETA", 5) or main_win
            left, top, _, _ = d.geometry(main_win)

        # Quit with the close button.
        d.click(left + px(6120) + px(200) // 2, top + px(3120) + px(200) // 2)
        try:
            tool.wait(10)
        except subprocess.TimeoutExpired:
            print("  the tool did not quit; ending it")

    if os.path.exists(package):
        print(f"package: {package}")
        with zipfile.ZipFile(package) as z:
            for info in z.infolist():
                print(f"  {info.file_size:>9}  {info.filename}")
            bad = z.testzip()
            print("  archive test: " + ("ok" if bad is None else f"bad entry {bad}"))
    else:
        print(f"no package was written at {package}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
