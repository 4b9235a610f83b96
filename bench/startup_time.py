#!/usr/bin/env python3
"""Start-up cost, headless: process start to the home screen, less the designed delays.

The designed delays (the loading scene's 0.6 s and the root's 1.9 s) are virtual time headless, so
what they cost is the frames that fill them. The run advances in steps of 0.1 s until the home
screen is up, timing from the process start; the same steps again on the home screen time those
frames (and the look at the state) alone. The difference is the work of starting: reading content,
building the scenes.
Usage: bench/startup_time.py [build dir] [runs]; prints each run and the median, in seconds.
"""
import os, shutil, statistics, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from driver_session import start_headless  # noqa: E402

BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
GAME = os.path.join(BUILD, "beatstage")


def one_run():
    data = tempfile.mkdtemp()
    started = time.monotonic()
    p, send = start_headless(GAME, data)

    steps = 0
    while "UIHome" not in send({"cmd": "state"}).get("panels", []):
        send({"cmd": "advance", "seconds": 0.1})
        steps += 1
        assert steps < 300, "the home screen never came"
    to_home = time.monotonic() - started
    t = time.monotonic()
    for _ in range(steps):
        send({"cmd": "state"})
        send({"cmd": "advance", "seconds": 0.1})
    frames_alone = time.monotonic() - t
    send({"cmd": "quit"}); p.wait()
    shutil.rmtree(data, ignore_errors=True)
    return to_home - frames_alone, to_home


runs = [one_run() for _ in range(RUNS)]
for startup, to_home in runs:
    print(f"startup_s={startup:.3f} to_home_s={to_home:.3f}")
print(f"median startup_s={statistics.median(r[0] for r in runs):.3f} "
      f"to_home_s={statistics.median(r[1] for r in runs):.3f}")
