#!/usr/bin/env python3
"""Desktop test: the real nubo on a virtual X display with a window manager.

Starts Xvfb on a free display with openbox, then for every row of ROWS starts
`nubo` afresh on an empty NUBO_HOME, drives it with xdotool as a person does
(clicks on keys, typing, Tab, Enter, Escape, Ctrl+C) and checks what really
came out: the title of the active window, the clipboard, files written.

    desktop_test.py PATH/TO/nubo [--pending] [--only NAME] [--keep]

Rows in PENDING run only with --pending: they describe keyboard and focus
behaviour that is not finished yet. Exit status 0 when every row run passed.

A window is one line of WINDOWS (its title and how it is opened) and its
controls are lines of CONTROLS (twips of the client area, as the form models
in src/ place them); a check is one row of steps.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TWIPS_PER_PIXEL = 15
# Polls end as soon as what they wait for is there; the limit only bounds a
# failure. Sanitizer builds start slowly, hence the generous start limit.
TIMEOUT = float(os.environ.get("NUBO_DESKTOP_TIMEOUT", "4"))
START_TIMEOUT = float(os.environ.get("NUBO_DESKTOP_START_TIMEOUT", "30"))
POLL = 0.05

# Each window: its title (Italian, the language of a fresh start), whether it
# has a menu bar above its client area, and the keys that open it.
WINDOWS = {
    "main": ("Nubo!", True, []),
    "complex": ("Calcolo con numeri complessi", True, ["main.complessi"]),
    "equations": ("Equazioni", True, ["main.funzioni"]),
    "integral": ("Integrale", False, ["main.apri_f", "main.integrale"]),
    "derivative": ("Derivata", False, ["main.apri_f", "main.derivata"]),
    "vectors": ("Vettori", True, ["main.apri_f", "main.vettori"]),
    "matrices": ("Matrici", True, ["main.apri_f", "main.matrici"]),
    "systems": ("Sistemi", True, ["main.apri_f", "main.sistema"]),
    "measures": ("Misure", True, ["main.misure"]),
    "notes": ("Note", True, ["main.note"]),
    "save": ("Salva", False, ["main.salva"]),
    "load": ("Carica", False, ["main.carica"]),
}

# Controls: (left, top, width, height) in twips of the client area, container
# offsets added (the main window's keypads sit at top 1080).
CONTROLS = {
    "main": {
        "copia": (2640, 2780, 735, 255),
        "funzioni": (3720, 2260, 510, 375),
        "complessi": (3720, 2680, 510, 375),
        "misure": (3720, 3080, 495, 375),
        "apri_f": (3500, 3600, 800, 435),
        "carica": (2160, 5520, 615, 375),
        "salva": (2880, 5520, 715, 375),
        "note": (3720, 5520, 495, 375),
        "normale": (1500, 5180, 800, 375),
        # The algebraic keypad (after "f&unzioni").
        "integrale": (3360, 1940, 375, 255),
        "derivata": (3840, 1940, 375, 255),
        "sistema": (3840, 2220, 375, 255),
        "vettori": (3360, 2480, 375, 255),
        "matrici": (3840, 2480, 375, 255),
    },
    "complex": {
        "inverso": (3480, 3450, 825, 375),
        "vettore": (360, 2370, 2580, 315),
        "angolo": (3120, 2370, 2580, 315),
    },
    "equations": {
        "Text1": (480, 420, 2520, 315),
        "Text2": (480, 810, 2520, 315),
        "Text3": (480, 1200, 2520, 315),
        "copia_tutte": (4380, 1200, 1500, 345),
    },
    "matrices": {  # the entry boxes: frame at (60, 1440), rows 360 apart
        "vettx(0)": (180, 1860, 1380, 315), "vetty(0)": (1620, 1860, 1380, 315),
        "vettz(0)": (3060, 1860, 1380, 315), "vettx(1)": (180, 2220, 1380, 315),
    },
    "vectors": {
        "vetty(1)": (1680, 1770, 1440, 315),
    },
    "load": {
        "File1": (2400, 780, 2280, 1935),
    },
}


class Failure(Exception):
    pass


def run(*args, check=True, env=None):
    r = subprocess.run(args, capture_output=True, text=True, env=env, timeout=20)
    if check and r.returncode != 0:
        raise Failure(f"{' '.join(args)}: {r.stderr.strip()}")
    return r.stdout


def poll(what, probe, timeout=TIMEOUT):
    """Calls probe until it returns (True, seen); fails with the last seen."""
    deadline = time.monotonic() + timeout
    while True:
        ok, seen = probe()
        if ok:
            return seen
        if time.monotonic() > deadline:
            raise Failure(f"{what}: saw {seen!r}")
        time.sleep(POLL)


class Display:
    """Xvfb on a display it chooses itself, with openbox."""

    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.name = ":" + number
        os.environ["DISPLAY"] = self.name
        # openbox with its stock configuration (Alt+F4 closes a window), not the user's.
        self.home = tempfile.mkdtemp(prefix="nubo-desktop-wm-")
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=self.home,
                                                                       XDG_CONFIG_HOME=self.home))
        # xdotool says so as long as no window manager has announced itself.
        poll("openbox running", self._wm_ready, START_TIMEOUT)

    @staticmethod
    def _wm_ready():
        r = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
        return ("claims not to support" not in r.stderr, r.stderr.strip())

    def close(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(self.home, ignore_errors=True)


class Nubo:
    """One run of the program on a fresh data folder."""

    def __init__(self, program, home):
        self.home = home
        env = dict(os.environ, NUBO_HOME=home, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"))
        env.pop("QT_QPA_PLATFORM", None)
        self.log = open(os.path.join(home, "nubo.log"), "w")
        self.menu_px = 0
        self.algebraic = False
        self.proc = subprocess.Popen([program], env=env, stdout=self.log, stderr=self.log)
        try:
            self._wait_until_ready()
        except BaseException:
            self.close()
            raise

    def _wait_until_ready(self):
        self.wait_window("main", START_TIMEOUT)
        self.expect_active("main", START_TIMEOUT)
        # The window manager may still move the new window: clicks wait until it stays put.
        last = [None]

        def settled():
            found = self.windows("main")  # the one found first may have been replaced
            try:
                here = self.origin(found[0]) if found else None
            except Failure:  # gone between the search and the move
                here = None
            same, last[0] = here is not None and here == last[0], here
            return same, here
        poll("main window in place", settled, START_TIMEOUT)

        # The menu bar's height: the window's height less the design height of
        # the main window's client area.
        def height():
            found = self.windows("main")
            if not found:
                return False, None
            try:
                return True, int(self.geometry(found[0])["HEIGHT"])
            except Failure as e:  # the window went between the search and the question
                return False, str(e)
        self.menu_px = poll("main window's height", height, START_TIMEOUT) - round(5976 / TWIPS_PER_PIXEL)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        self.log.close()

    # Windows.
    def windows(self, key):
        title = WINDOWS[key][0]
        r = subprocess.run(["xdotool", "search", "--all", "--pid", str(self.proc.pid), "--onlyvisible",
                            "--name", f"^{title}$"], capture_output=True, text=True)
        return r.stdout.split()

    def wait_window(self, key, timeout=TIMEOUT):
        def probe():
            found = self.windows(key)
            return bool(found), found
        return poll(f"window {WINDOWS[key][0]!r} shown", probe, timeout)[0]

    @staticmethod
    def geometry(window):
        out = run("xdotool", "getwindowgeometry", "--shell", window)
        return dict(line.split("=", 1) for line in out.split())

    @staticmethod
    def active_title():
        r = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True, text=True)
        return r.stdout.strip()

    def origin(self, window):
        """Top left of the window's client area on screen (xdotool's own
        geometry counts the frame twice, so ask where the pointer lands)."""
        run("xdotool", "mousemove", "--window", window, "0", "0")
        out = run("xdotool", "getmouselocation", "--shell")
        pos = dict(line.split("=", 1) for line in out.split())
        return int(pos["X"]), int(pos["Y"])

    # Actions.
    def click(self, target, repeat=1):
        key, name = target.split(".", 1)
        left, top, width, height = CONTROLS[key][name]
        window = self.wait_window(key)
        x = (left + width // 2) // TWIPS_PER_PIXEL
        y = (top + height // 2) // TWIPS_PER_PIXEL + (self.menu_px if WINDOWS[key][1] else 0)
        run("xdotool", "mousemove", "--window", window, str(x), str(y),
            "click", "--repeat", str(repeat), "--delay", "80", "1")

    def reset(self):
        """Closes every window but the main one, as the window manager's
        Alt+F4 does, and brings back the RPN keypad."""
        main = self.windows("main")
        for key, (title, _, _) in WINDOWS.items():
            for window in self.windows(key) if key != "main" else []:
                run("xdotool", "windowactivate", "--sync", window, "key", "alt+F4")
                self.expect_closed(key)
        run("xdotool", "windowactivate", "--sync", main[0])
        if self.algebraic:
            self.click("main.normale")
            self.algebraic = False
        self.expect_active("main")

    def open(self, key):
        for target in WINDOWS[key][2]:
            self.click(target)
            self.algebraic |= target == "main.apri_f"
        self.wait_window(key)

    @staticmethod
    def type(text):
        # From standard input, so that a text may begin with "-".
        subprocess.run(["xdotool", "type", "--delay", "40", "--file", "-"], input=text, text=True, check=True,
                       timeout=20)

    @staticmethod
    def key(*keys):
        run("xdotool", "key", "--delay", "60", *keys)

    @staticmethod
    def set_clipboard(text):
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text, text=True, timeout=10,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    @staticmethod
    def clipboard():
        r = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True)
        return r.stdout if r.returncode == 0 else None

    # Checks.
    def expect_active(self, key, timeout=TIMEOUT):
        title = WINDOWS[key][0]
        poll(f"active window {title!r}", lambda: (self.active_title() == title, self.active_title()), timeout)

    def expect_clipboard_after(self, what, action, expected):
        """Runs action (a copy) and expects the clipboard to hold expected."""
        sentinel = f"<nothing copied {time.monotonic()}>"
        self.set_clipboard(sentinel)
        action()
        seen = poll(f"{what} copied", lambda: (self.clipboard() not in (None, sentinel), self.clipboard()))
        if seen != expected:
            raise Failure(f"{what}: expected {expected!r}, got {seen!r}")

    def expect_copy_holds(self, target, part):
        """Clicks a copy key; the clipboard must hold part."""
        sentinel = f"<nothing copied {time.monotonic()}>"
        self.set_clipboard(sentinel)
        self.click(target)
        seen = poll(f"{target} copied", lambda: (self.clipboard() not in (None, sentinel), self.clipboard()))
        if part not in seen:
            raise Failure(f"{target}: expected {part!r} in {seen!r}")

    def expect_field(self, expected):
        """The text of the focused box, through its own select-all and copy."""
        self.expect_clipboard_after("focused box", lambda: self.key("ctrl+a", "ctrl+c"), expected)

    def expect_main_x(self, expected):
        """X of the main window, through its copy key."""
        main = self.windows("main")[0]
        run("xdotool", "windowactivate", "--sync", main)
        self.expect_clipboard_after("main X", lambda: self.click("main.copia"), expected)

    def answer_box(self, target, key):
        """Clicks a key that brings up a message box, waits for the box to be
        the active window, then answers it with a key."""
        owner = target.split(".", 1)[0]
        known = set(self.windows(owner))
        self.click(target)

        def probe():
            r = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
            active = r.stdout.strip()
            return bool(active) and active not in known, self.active_title()
        poll(f"a message box over {WINDOWS[owner][0]!r}", probe)
        self.key(key)

    def expect_closed(self, key):
        def probe():
            found = self.windows(key)
            return not found, found
        poll(f"window {WINDOWS[key][0]!r} closed", probe)

    def expect_running(self):
        # Give a stray Escape time to end the program before looking.
        time.sleep(0.5)
        if self.proc.poll() is not None or not self.windows("main"):
            raise Failure(f"the program ended (exit status {self.proc.poll()})")

    def expect_file(self, relative, expected):
        path = os.path.join(self.home, relative)

        def probe():
            try:
                with open(path, "rb") as f:
                    data = f.read()
            except OSError as e:
                return False, str(e)
            return data == expected, data
        poll(f"file {relative}", probe)

    def expect_near(self, key, owner="main", distance=200):
        """Fully on the screen and within distance pixels of its owner."""
        w, o = self.wait_window(key), self.windows(owner)[0]
        (wx, wy), (ox, oy) = self.origin(w), self.origin(o)
        wg, og = self.geometry(w), self.geometry(o)
        ww, wh, ow, oh = int(wg["WIDTH"]), int(wg["HEIGHT"]), int(og["WIDTH"]), int(og["HEIGHT"])
        if wx < 0 or wy < 0 or wx + ww > 1280 or wy + wh > 900:
            raise Failure(f"{key} off the screen at {wx},{wy} {ww}x{wh}")
        gap_x = max(0, max(wx, ox) - min(wx + ww, ox + ow))
        gap_y = max(0, max(wy, oy) - min(wy + wh, oy + oh))
        if max(gap_x, gap_y) > distance:
            raise Failure(f"{key} at {wx},{wy} is {max(gap_x, gap_y)} pixels from {owner} at {ox},{oy}")


# Steps: (verb, argument...). Verbs that act: open, click, dblclick, type,
# key, clipboard, wait, box (click a key, answer the message box it raises).
# Verbs that check: active, field, mainx, copyholds, closed, running, file, near.
STEPS = {
    "open": Nubo.open,
    "click": Nubo.click,
    "dblclick": lambda nubo, target: nubo.click(target, repeat=2),
    "type": lambda nubo, text: Nubo.type(text),
    "key": lambda nubo, *keys: Nubo.key(*keys),
    "clipboard": lambda nubo, text: Nubo.set_clipboard(text),
    "wait": Nubo.wait_window,
    "box": Nubo.answer_box,
    "active": Nubo.expect_active,
    "field": Nubo.expect_field,
    "copyholds": Nubo.expect_copy_holds,
    "mainx": Nubo.expect_main_x,
    "closed": Nubo.expect_closed,
    "running": Nubo.expect_running,
    "file": Nubo.expect_file,
    "near": Nubo.expect_near,
}


def do_step(nubo, step):
    verb, *args = step
    if verb not in STEPS:
        raise ValueError(f"unknown step {verb!r}")
    STEPS[verb](nubo, *args)


def opens_focused(key, digit="3"):
    """A window opened by its key is active with the focus in its first box,
    whose text is selected: the digit replaces it (and, from the RPN keypad,
    stays out of X)."""
    steps = [("open", key), ("active", key), ("type", digit), ("field", digit)]
    return steps + ([] if "main.apri_f" in WINDOWS[key][2] else [("mainx", " 0")])


# (name, steps[, FRESH]). Rows share one run of the program: after a row that
# passed, its windows are closed; a row that failed, or that is marked FRESH
# (it leaves the calculator or the notes changed), is followed by a new run.
FRESH = True
ROWS = [
    ("notes: typing, editing keys and paste go into the box",
     [("open", "notes"), ("active", "notes"), ("clipboard", "XY"),
      ("type", "ab1"), ("key", "Return"), ("type", "cd"), ("key", "BackSpace", "ctrl+v"),
      ("field", "ab1\ncXY")], FRESH),
    ("notes: Ctrl+S saves the text through the save dialog",
     [("open", "notes"), ("type", "riga 1"), ("key", "Return"), ("type", "2"), ("key", "ctrl+s"),
      ("active", "save"), ("type", "nota"), ("key", "Return"), ("closed", "save"),
      ("file", "files/nota.txt", b"riga 1\r\n2\r\n")], FRESH),
    ("complex: opens with the focus in its first box", opens_focused("complex")),
    ("equations: opens with the focus in a", opens_focused("equations")),
    ("integral: opens with the focus in a", opens_focused("integral", "2")),
    ("derivative: opens with the focus in its first box", opens_focused("derivative", "2")),
    ("vectors: the first key replaces the box's 0", opens_focused("vectors", "1")),
    ("matrices: the first key replaces the box's 0", opens_focused("matrices", "1")),
    ("systems: the first key replaces the box's 0", opens_focused("systems", "1")),
    ("complex: a click on a number box selects its text",
     [("open", "complex"), ("click", "complex.angolo"), ("type", "3"), ("field", "3")]),
    ("matrices: a click on a number box selects its text",
     [("open", "matrices"), ("click", "matrices.vetty(0)"), ("type", "5"), ("field", "5")]),
    ("complex: after a message box the keys go back to the window",
     [("open", "complex"), ("box", "complex.inverso", "Return"), ("active", "complex"),
      ("type", "4"), ("field", "4")]),
    ("save dialog: Escape closes it, the main window takes the keys again",
     [("open", "save"), ("key", "Escape"), ("closed", "save"), ("running",), ("active", "main"),
      ("type", "7"), ("mainx", " 7")], FRESH),
    ("save dialog: F2 then typing names the file",
     [("type", "42"), ("key", "F2"), ("active", "save"), ("type", "dati"), ("key", "Return"),
      ("closed", "save"), ("active", "main")], FRESH),
    ("tool windows open near the main window",
     [("open", "complex"), ("near", "complex")]),
    ("notes window opens near the main window",
     [("open", "notes"), ("near", "notes")]),
    ("equations: Tab moves a to b to c and selects the text",
     [("open", "equations"), ("type", "1"), ("key", "Tab"), ("type", "2"), ("key", "Tab"), ("type", "3"),
      ("field", "3"), ("click", "equations.Text2"), ("field", "2")]),
    ("matrices: Tab runs along rows a0, b0, c0, then row 1",
     [("open", "matrices"), ("type", "1"), ("key", "Tab"), ("type", "2"), ("key", "Tab"), ("type", "3"),
      ("key", "Tab"), ("type", "4"), ("click", "matrices.vettz(0)"), ("field", "3.00"),
      ("click", "matrices.vettx(1)"), ("field", "4.00")]),
    ("equations: Enter presses calcola",
     [("open", "equations"), ("type", "-4"), ("key", "Tab"), ("type", "0"), ("key", "Tab"), ("type", "1"),
      ("key", "Return"), ("copyholds", "equations.copia_tutte", "2")]),
    ("complex: Escape closes it and never reaches the main window",
     [("open", "complex"), ("active", "complex"), ("key", "Escape"), ("closed", "complex"), ("running",),
      ("active", "main")]),
    ("equations: Escape closes it and the main window takes the keys again",
     [("open", "equations"), ("key", "Escape"), ("closed", "equations"), ("running",), ("active", "main"),
      ("type", "7"), ("mainx", " 7")], FRESH),
]

# Rows whose behaviour is still being built; run with --pending.
PENDING = [
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program", help="the nubo program to test")
    parser.add_argument("--pending", action="store_true", help="run the pending rows too")
    parser.add_argument("--only", help="run only rows whose name contains this")
    parser.add_argument("--keep", action="store_true", help="keep the data folders")
    opts = parser.parse_args()
    for tool in ("Xvfb", "openbox", "xdotool", "xclip"):
        if not shutil.which(tool):
            print(f"desktop test: {tool} is missing", file=sys.stderr)
            return 77

    rows = ROWS + (PENDING if opts.pending else [])
    if opts.only:
        rows = [r for r in rows if opts.only in r[0]]
    program = os.path.abspath(opts.program)
    work = tempfile.mkdtemp(prefix="nubo-desktop-")
    display = Display()
    failures = 0
    nubo = None
    try:
        for number, (name, steps, *fresh) in enumerate(rows):
            started = time.monotonic()
            try:
                if nubo is None:
                    home = os.path.join(work, f"run{number}")
                    os.makedirs(home)
                    nubo = Nubo(program, home)
                for step in steps:
                    do_step(nubo, step)
                result = "ok"
                if fresh:
                    nubo.close()
                    nubo = None
                else:
                    try:
                        nubo.reset()
                    except Failure as e:
                        result = f"FAILED: closing its windows: {e}"
            except Failure as e:
                result = f"FAILED: {e}"
            except (IndexError, KeyError, ValueError, subprocess.TimeoutExpired) as e:
                # A window that went while being looked at: this row fails, the others still run.
                result = f"FAILED: {type(e).__name__}: {e}"
            if result != "ok":
                failures += 1
                if nubo:
                    nubo.close()
                    nubo = None
                # What the program said, for a failure seen only elsewhere.
                try:
                    with open(os.path.join(home, "nubo.log")) as log:
                        said = log.read()[-2000:].strip()
                except OSError:
                    said = ""
                if said:
                    result += "\n     the program said:\n" + said
            print(f"{'ok  ' if result == 'ok' else 'FAIL'} {name} ({time.monotonic() - started:.1f}s)"
                  + ("" if result == "ok" else f"\n     {result}"), flush=True)
    finally:
        if nubo:
            nubo.close()
        display.close()
        if not opts.keep:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print(f"data folders kept in {work}")
    print(f"{len(rows) - failures} of {len(rows)} rows passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
