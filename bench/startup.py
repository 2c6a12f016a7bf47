#!/usr/bin/env python3
"""Start-up benchmark: nubo against a bare Qt window of the same size.

Both programs print `painted_ns N` (CLOCK_MONOTONIC) at their first paint and
`rss_kb N` a second later when NUBO_BENCH is set. Launch-to-paint is measured
from time.monotonic_ns() (the same clock) taken right before each launch.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIMIT = 1.3
MEASURES_LIMIT_MS = 50.0
XVFB_MARK = "NUBO_BENCH_UNDER_XVFB"


def choosePlatform():
    """Returns a label for the display used, re-running under xvfb-run if needed."""
    if os.environ.get(XVFB_MARK):
        return "xcb on Xvfb (xvfb-run)"
    if os.environ.get("DISPLAY"):
        return "xcb on DISPLAY=" + os.environ["DISPLAY"]
    if shutil.which("xvfb-run"):
        # One X server for the whole session, so its start-up is not timed.
        os.environ[XVFB_MARK] = "1"
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                               sys.executable, os.path.abspath(__file__), *sys.argv[1:]])
    return "offscreen (no X display, no xvfb-run)"


def fail(message):
    print("startup.py: " + message, file=sys.stderr)
    sys.exit(2)


def launch(path, platformName, wanted, **extraEnv):
    """Runs the program at path once on a fresh data folder; returns the
    monotonic clock right before the launch and its `name value` lines, which
    must hold every key of `wanted`."""
    env = dict(os.environ, NUBO_BENCH="1", QT_QPA_PLATFORM=platformName, **extraEnv)
    with tempfile.TemporaryDirectory(prefix="nubo-bench-") as home:
        env["NUBO_HOME"] = home  # fresh data folder per run; the bare window ignores it
        try:
            start = time.monotonic_ns()
            proc = subprocess.Popen([path], env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, text=True)
            out, err = proc.communicate(timeout=60)
        except FileNotFoundError:
            fail(f"{path} not found; build it first")
        except subprocess.TimeoutExpired:
            proc.kill()
            fail(f"{path} did not finish within 60 s")
    values = dict(line.split(None, 1) for line in out.splitlines() if " " in line)
    if proc.returncode != 0 or any(key not in values for key in wanted):
        fail(f"{path} exited with {proc.returncode} without the benchmark output\n"
             f"stdout:\n{out}stderr:\n{err}")
    return start, values


def runOnce(path, platformName):
    """Returns (launch-to-paint ms, RSS KiB) of one run of the program at path."""
    start, values = launch(path, platformName, ("painted_ns", "rss_kb"))
    return (int(values["painted_ns"]) - start) / 1e6, int(values["rss_kb"])


def runMeasuresOnce(path, platformName):
    """Returns the ms from the click on "&MIS" to the measures window's first paint."""
    _, values = launch(path, platformName, ("click_ns", "opened_ns"), NUBO_BENCH_OPEN="measures")
    return (int(values["opened_ns"]) - int(values["click_ns"])) / 1e6


def measuresMain(args, label, platformName):
    runMeasuresOnce(args.nubo, platformName)  # warm-up
    times = [runMeasuresOnce(args.nubo, platformName) for _ in range(args.runs)]
    median = statistics.median(times)
    print(f"platform: {label}; {args.runs} runs after 1 warm-up run")
    print(f"measures window, click to first paint (ms): median {median:.1f} "
          f"min {min(times):.1f} max {max(times):.1f}")
    verdict = "PASS" if median < MEASURES_LIMIT_MS else "FAIL"
    print(f"{verdict} (limit {MEASURES_LIMIT_MS:.0f} ms)")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--nubo", default=os.path.join(ROOT, "build", "nubo"))
    parser.add_argument("--bare", default=os.path.join(ROOT, "build", "bench", "bare_window"))
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--measures", action="store_true",
                        help="time the unit conversion window instead: click on its key to first paint")
    args = parser.parse_args()
    if args.runs < 10:
        parser.error("--runs must be at least 10")

    label = choosePlatform()
    platformName = "offscreen" if label.startswith("offscreen") else "xcb"
    if args.measures:
        return measuresMain(args, label, platformName)
    programs = {"nubo": args.nubo, "bare": args.bare}
    paint = {name: [] for name in programs}
    rss = {name: [] for name in programs}

    for path in programs.values():  # warm-up: loads libraries and fonts into the cache
        runOnce(path, platformName)
    for i in range(args.runs):
        # Alternate which goes first so neither always runs on a just-warmed cache.
        order = ["nubo", "bare"] if i % 2 == 0 else ["bare", "nubo"]
        for name in order:
            ms, kb = runOnce(programs[name], platformName)
            paint[name].append(ms)
            rss[name].append(kb / 1024)

    print(f"platform: {label}; {args.runs} runs each after 1 warm-up run")
    print(f"{'':18}{'median':>9}{'min':>9}{'max':>9}")
    for title, data in (("paint (ms)", paint), ("RSS (MiB)", rss)):
        for name in programs:
            d = data[name]
            print(f"{name + ' ' + title:18}{statistics.median(d):9.1f}{min(d):9.1f}{max(d):9.1f}")
    for title, data in (("paint", paint), ("RSS", rss)):
        ratio = statistics.median(data["nubo"]) / statistics.median(data["bare"])
        verdict = "PASS" if ratio <= LIMIT else "FAIL"
        print(f"ratio {title:6} nubo/bare {ratio:5.2f}  {verdict} (limit {LIMIT})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
