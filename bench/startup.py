#!/usr/bin/env python3
"""Start-up benchmark: nubo against a bare Qt window of the same size.

Both programs print `painted_ns N` (CLOCK_MONOTONIC) at their first paint and
`rss_kb N` a second later when NUBO_BENCH is set. Launch-to-paint is measured
from time.monotonic_ns() (the same clock) taken right before each launch.

On an X display the programs are also launched through bench/first_damage,
which watches the X server (DAMAGE) for the first drawing into the main window:
the paint event plus the flush that puts the pixels on screen. With
--full-state, nubo on the largest saved state (bench/full_state: 600 cash
flows, eleven full formula pages) is compared with nubo on an empty folder.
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
LIMIT = 1.10
FULL_STATE_LIMIT_MS = 5.0
STATE_FILES = ("apa95z.dmc", "nubo.mcd", "nubo.fml")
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


def launch(path, platformName, wanted, watcher=None, seed=None, **extraEnv):
    """Runs the program at path once on a fresh data folder (holding copies of
    the files of `seed` when given), through `watcher` (first_damage) when
    given; returns the monotonic clock right before the launch and its
    `name value` lines, which must hold every key of `wanted`."""
    env = dict(os.environ, NUBO_BENCH="1", QT_QPA_PLATFORM=platformName, **extraEnv)
    with tempfile.TemporaryDirectory(prefix="nubo-bench-") as home:
        env["NUBO_HOME"] = home  # fresh data folder per run; the bare window ignores it
        for name in STATE_FILES if seed else ():
            shutil.copy(os.path.join(seed, name), home)
        command = [watcher, "--", path] if watcher else [path]
        try:
            start = time.monotonic_ns()
            proc = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, text=True)
            out, err = proc.communicate(timeout=60)
        except FileNotFoundError:
            fail(f"{command[0]} not found; build it first")
        except subprocess.TimeoutExpired:
            proc.kill()
            fail(f"{path} did not finish within 60 s")
    values = dict(line.split(None, 1) for line in out.splitlines() if " " in line)
    if proc.returncode != 0 or any(key not in values for key in wanted):
        fail(f"{path} exited with {proc.returncode} without the benchmark output\n"
             f"stdout:\n{out}stderr:\n{err}")
    if "launch_ns" in values:
        start = int(values["launch_ns"])  # the watcher's own clock reading, right before the launch
    return start, values


def runOnce(path, platformName, watcher=None, seed=None):
    """Returns {paint, damage (with a watcher), rss}: launch-to-paint ms,
    launch-to-first-drawing ms and resident MiB of one run of the program."""
    wanted = ("painted_ns", "rss_kb") + (("damage_ns",) if watcher else ())
    start, values = launch(path, platformName, wanted, watcher, seed)
    run = {"paint": (int(values["painted_ns"]) - start) / 1e6, "rss": int(values["rss_kb"]) / 1024}
    if watcher:
        run["damage"] = (int(values["damage_ns"]) - start) / 1e6
    return run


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


def interleaved(programs, runs, platformName, watcher):
    """Runs each of `programs` (name: (path, seed)) `runs` times, alternating
    which goes first so that neither always runs on a just-warmed cache."""
    results = {name: [] for name in programs}
    for path, seed in programs.values():  # warm-up: loads libraries and fonts into the cache
        runOnce(path, platformName, watcher, seed)
    names = list(programs)
    for i in range(runs):
        for name in names if i % 2 == 0 else reversed(names):
            path, seed = programs[name]
            results[name].append(runOnce(path, platformName, watcher, seed))
    return results


def printTable(results, measures):
    print(f"{'':22}{'median':>9}{'min':>9}{'max':>9}")
    for key, title in measures:
        for name, runs in results.items():
            d = [r[key] for r in runs]
            print(f"{name + ' ' + title:22}{statistics.median(d):9.1f}{min(d):9.1f}{max(d):9.1f}")


def median(results, name, key):
    return statistics.median(r[key] for r in results[name])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--nubo", default=os.path.join(ROOT, "build", "nubo"))
    parser.add_argument("--bare", default=os.path.join(ROOT, "build", "bench", "bare_window"))
    parser.add_argument("--watcher", default=os.path.join(ROOT, "build", "bench", "first_damage"),
                        help="the DAMAGE watcher; used on an X display when it exists")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--measures", action="store_true",
                        help="time the unit conversion window instead: click on its key to first paint")
    parser.add_argument("--full-state", action="store_true",
                        help="nubo on the largest saved state against nubo on an empty data folder")
    parser.add_argument("--full-state-tool", default=os.path.join(ROOT, "build", "bench", "full_state"))
    args = parser.parse_args()
    if args.runs < 10:
        parser.error("--runs must be at least 10")

    label = choosePlatform()
    platformName = "offscreen" if label.startswith("offscreen") else "xcb"
    if args.measures:
        return measuresMain(args, label, platformName)
    watcher = args.watcher if platformName == "xcb" and os.access(args.watcher, os.X_OK) else None
    measures = [("paint", "paint (ms)")] + ([("damage", "drawn (ms)")] if watcher else []) + [("rss", "RSS (MiB)")]
    print(f"platform: {label}; {args.runs} runs each after 1 warm-up run; "
          f"first drawing {'seen by ' + os.path.basename(watcher) if watcher else 'not watched (no X display or watcher)'}")
    print("load average before: " + " ".join(f"{x:.2f}" for x in os.getloadavg()))

    if args.full_state:
        with tempfile.TemporaryDirectory(prefix="nubo-full-state-") as seed:
            try:
                subprocess.run([args.full_state_tool, seed], check=True)
            except (OSError, subprocess.CalledProcessError) as e:
                fail(f"cannot make the full state with {args.full_state_tool}: {e}")
            results = interleaved({"full": (args.nubo, seed), "empty": (args.nubo, None)},
                                  args.runs, platformName, watcher)
        printTable(results, measures)
        print("load average after: " + " ".join(f"{x:.2f}" for x in os.getloadavg()))
        for key, title in measures[:-1]:
            extra = median(results, "full", key) - median(results, "empty", key)
            verdict = "PASS" if extra <= FULL_STATE_LIMIT_MS else "FAIL"
            print(f"full state adds {extra:6.1f} ms to the {key:6}  {verdict} (limit {FULL_STATE_LIMIT_MS:.0f} ms)")
        return 0

    results = interleaved({"nubo": (args.nubo, None), "bare": (args.bare, None)}, args.runs, platformName, watcher)
    printTable(results, measures)
    print("load average after: " + " ".join(f"{x:.2f}" for x in os.getloadavg()))
    for key, _ in measures:
        ratio = median(results, "nubo", key) / median(results, "bare", key)
        # The runs go in pairs, one of each program in turn: the median of the
        # pairs' ratios, for information, is less moved by a slow stretch of the machine.
        paired = statistics.median(n[key] / b[key] for n, b in zip(results["nubo"], results["bare"]))
        verdict = "PASS" if ratio <= LIMIT else "FAIL"
        print(f"ratio {key:6} nubo/bare {ratio:5.2f}  {verdict} (limit {LIMIT:.2f}); median of paired ratios {paired:5.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
