#!/usr/bin/env python3
"""The window's budget as a player meets it: start-up, idle home screen, then a stage on auto-play.

Runs build/beatstage in a real window under Xvfb and reports, for one run:
  startup_s     process start to the home screen (the frame that logs "GAME: start-up complete"),
                less the designed delays (2.5 s)
  home_cores    CPU of the process on the idle home screen, in cores (10 s from /proc)
  home_rss_mib  resident memory there
  still_cores   CPU while the first-play tutorial holds the stage still (6 s)
  stage_cores   CPU on the first theme with auto-play filling the stage (10 s)
  stage_rss_mib resident memory there
  fps, presents_per_s   frames run and frames presented per second over the whole run (main's
                build prints no presented count: nan)
Each run also prints the renderer the window chose (the config's "display.renderer"; pass
--config FILE through BEATSTAGE_ARGS to force one).
Taps reach the window through the X test extension at the positions a headless run reports for the
same buttons. Usage: bench/window_budget.py [build dir] [runs]; prints one line per run and the medians.
"""
import ctypes, os, re, shutil, signal, statistics, subprocess, sys, tempfile, threading, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from driver_session import start_headless  # noqa: E402

BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
GAME = os.path.join(BUILD, "beatstage")
W, H = 1080, 2520
DESIGNED_DELAY = 0.6 + 1.9  # the loading scene's wait, then the root's wait before the home screen
TICKS = os.sysconf("SC_CLK_TCK")


def headless_positions():
    """Screen centres of the buttons the window run taps, from a headless run of the same steps."""
    data = tempfile.mkdtemp()
    p, send = start_headless(GAME, data)

    def centre(name, under):
        f = send({"cmd": "find", "name": name, **({"under": under} if under else {})})
        if not f.get("found") or not f.get("activeInHierarchy"): return None
        x, y, w, h = f["screen"]
        return (x + w / 2, y + h / 2)

    # The demo's steps: into the first theme, past the first-play popups, auto-play on.
    steps = []

    def step(name, under, wait=0.0):
        steps.append((centre(name, under), wait))
        send({"cmd": "tap", "name": name, "under": under})
        if wait: send({"cmd": "advance", "seconds": wait})

    send({"cmd": "advance", "seconds": 3})
    step("Gym", "UIHome", 4)
    step("bt_collapse_ad", "", 0)
    step("bt_close", "PopupTutorial", 4)
    step("bt_close", "PopupAdsMedium", 0)
    step("bt_collapse_ad", "", 0)
    step("bt_auto", "UIGameplay", 1)
    send({"cmd": "quit"})
    p.wait()
    shutil.rmtree(data, ignore_errors=True)
    return steps


class Pointer:
    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.dpy = ctypes.c_void_p(self.x11.XOpenDisplay(display.encode()))

    def click(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        self.x11.XFlush(self.dpy); time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.x11.XFlush(self.dpy); time.sleep(0.08)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XFlush(self.dpy)


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def rss_mib(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS:"): return int(line.split()[1]) / 1024


def cores_over(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - c0) / (time.monotonic() - t0)


def one_run(pos, n):
    display = f":{90 + n}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{W}x{H}x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    data = tempfile.mkdtemp()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    started = time.monotonic()
    extra = os.environ.get("BEATSTAGE_ARGS", "").split()
    game = subprocess.Popen([GAME, "--data-dir", data, "--verbose", *extra], env=env, stderr=subprocess.PIPE, text=True)
    home = {}

    def read_log():  # the home screen is shown in the frame that logs the end of start-up
        for line in game.stderr:
            if "GAME: start-up complete" in line and "at" not in home: home["at"] = time.monotonic()
            r = re.search(r"WINDOW: .*renderer ([^,]+)", line)
            if r and "renderer" not in home: home["renderer"] = r[1].strip()
            m = re.search(r"WINDOW: closed after (\d+) frames in ([\d.]+) s(?:.*?(\d+) presented)?", line)
            if m:
                home["fps"] = int(m[1]) / float(m[2])
                if m[3]: home["presented"] = int(m[3]) / float(m[2])

    threading.Thread(target=read_log, daemon=True).start()
    time.sleep(max(0.0, started + DESIGNED_DELAY + 2.5 - time.monotonic()))  # the home screen is up
    result = {"startup_s": home["at"] - started - DESIGNED_DELAY if "at" in home else float("nan")}
    result["home_cores"] = cores_over(game.pid, 10)
    result["home_rss_mib"] = rss_mib(game.pid)

    geo = subprocess.run(["xwininfo", "-display", display, "-root", "-tree"], capture_output=True, text=True).stdout
    m = re.search(r'"Beat Stage[^"]*".*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', geo)
    ww, wh, wx, wy = (int(v) for v in m.groups()) if m else (W, H, 0, 0)
    sx, sy = ww / W, wh / H
    pointer = Pointer(display)

    for i, (at, wait) in enumerate(pos):
        if at: pointer.click(wx + at[0] * sx, wy + (H - at[1]) * sy)
        time.sleep(wait + 0.2)
        if i == 1:  # the first-play tutorial is up and the game stands still behind it
            result["still_cores"] = cores_over(game.pid, 6)
    time.sleep(2)
    result["stage_cores"] = cores_over(game.pid, 10)
    result["stage_rss_mib"] = rss_mib(game.pid)
    game.send_signal(signal.SIGTERM)  # SDL turns it into a quit: the window closes with its summary line
    try: game.wait(5)
    except subprocess.TimeoutExpired: game.kill()
    time.sleep(0.2)
    result["fps"] = home.get("fps", float("nan"))
    result["presents_per_s"] = home.get("presented", float("nan"))
    print(f"renderer: {home.get('renderer', 'unknown')}", flush=True)
    xvfb.terminate(); xvfb.wait()
    shutil.rmtree(data, ignore_errors=True)
    return result


def main():
    pos = headless_positions()
    runs = []
    for n in range(RUNS):
        r = one_run(pos, n)
        runs.append(r)
        print(" ".join(f"{k}={v:.3f}" for k, v in r.items()), flush=True)
    print("median " + " ".join(f"{k}={statistics.median(r[k] for r in runs):.3f}" for k in runs[0]))


if __name__ == "__main__":
    main()
