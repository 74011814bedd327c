#!/usr/bin/env python3
"""How long the chat window's key takes, on the real program under openbox:
from the key sent through XTEST, as a keyboard sends it, with another
program's window active, until the root window's _NET_ACTIVE_WINDOW names
the chat window and the chat window's combo box has told the accessibility
bus (AT-SPI) that it has the focus. One process, started before any key,
sends the keys and waits for both; the medians of PRESSES presses:

- already loaded: the chat window open behind the other program (the key
  pressed again gives the focus back between two presses);
- never loaded: the first press after each start of the program, which
  loads the window.

    atspi-session.sh /usr/bin/python3 bench/keys_x11.py PROGRAM MVDATA [PRESSES] [ROWS]

With ROWS the chat and exam tables have that many rows (made by MVDATA);
without, the sample info.mvd beside PROGRAM. Goals: 50 ms already loaded,
150 ms never loaded.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

tests = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests")
sys.path.insert(0, tests)

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

import atspi_lists  # noqa: E402
import xkeys  # noqa: E402

CHAT_TITLE = "聊天窗口常用动作"
MAIN_TITLE = "Marshveil  Ver：1.2.2"
CHAT_KEY = "ctrl+shift+F7"
DEADLINE = 10.0


def window_named(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                         capture_output=True, text=True).stdout.split()
    return int(out[0]) if out else 0


def until(condition, seconds, what):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise RuntimeError("not in %d s: %s" % (seconds, what))
        time.sleep(0.01)


class Focus:
    """When the chat window's combo box last told the bus it has the focus."""

    def __init__(self):
        self.at = None
        pyatspi.Registry.registerEventListener(self._heard, "object:state-changed:focused")

    def _heard(self, event):
        if not event.detail1 or event.source.getRole() != pyatspi.ROLE_COMBO_BOX:
            return
        window = event.source
        while window.parent is not None and window.parent.getRole() != pyatspi.ROLE_APPLICATION:
            window = window.parent
        if window.name == CHAT_TITLE:
            self.at = time.monotonic()


def one_press(x, focus, game):
    """Sends the key with the other program active; the seconds until the
    chat window is active, and until its combo box has the focus."""
    if x.active_window() != game:
        raise RuntimeError("the other program's window is not active")
    context = GLib.MainContext.default()
    focus.at = None
    sent = time.monotonic()
    x.press(CHAT_KEY)
    active_at = None
    active = 0
    while active_at is None or focus.at is None:
        while context.iteration(False):
            pass
        if active_at is None:
            active = x.active_window()
            if active not in (game, 0):
                active_at = time.monotonic()
        if time.monotonic() - sent > DEADLINE:
            raise RuntimeError("no chat window with the focus %d s after the key" % DEADLINE)
        time.sleep(0.001)
    # Which window became active is asked afterwards (a program started).
    if active != window_named(CHAT_TITLE):
        raise RuntimeError("the key made 0x%x active, not the chat window" % active)
    return active_at - sent, focus.at - sent


class Program:
    def __init__(self, folder):
        self.folder = folder

    def start(self):
        self.process = subprocess.Popen([os.path.join(self.folder, "marshveil")], cwd=self.folder,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        atspi_lists.wait_for(lambda: atspi_lists.find_app(self.process.pid), 120, "the program on the bus",
                             self.process)
        until(lambda: window_named(MAIN_TITLE), 60, "the main window")
        # The start's own work (the map list, the frames) over.
        time.sleep(1.0)

    def end(self):
        subprocess.run(["wmctrl", "-i", "-c", "0x%x" % window_named(MAIN_TITLE)], check=True)
        self.process.wait(60)


def focus_game(x, game):
    subprocess.run(["xdotool", "windowactivate", "--sync", str(game)], check=True)
    until(lambda: x.active_window() == game, 10, "the other program's window active")


def report(name, samples):
    active = [a * 1000 for a, _ in samples]
    both = [max(a, f) * 1000 for a, f in samples]
    print("%-15s median %6.1f ms (min %6.1f, max %6.1f) to the focus in the box; "
          "median %6.1f ms to the active window; %d presses"
          % (name, statistics.median(both), min(both), max(both), statistics.median(active), len(samples)),
          flush=True)
    return statistics.median(both)


def main():
    program, mvdata = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    presses = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    rows = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    folder = tempfile.mkdtemp(prefix="marshveil-bench-keys-")
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    other = subprocess.Popen(["xmessage", "-title", "game", "the game"], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    x = xkeys.XDisplay()
    try:
        shutil.copy(program, os.path.join(folder, "marshveil"))
        if rows:
            atspi_lists.write_database(folder, mvdata, rows)
        else:
            shutil.copy(os.path.join(os.path.dirname(program), "info.mvd"), folder)
        until(lambda: x.property_values(x.root, "_NET_SUPPORTING_WM_CHECK", xkeys.XA_WINDOW, 1), 240,
              "openbox")
        game = until(lambda: window_named("game"), 20, "the other program's window")
        focus = Focus()
        print("data: %s" % ("%d rows" % rows if rows else "the sample info.mvd"), flush=True)

        loaded = []
        p = Program(folder)
        p.start()
        for i in range(presses + 1):
            focus_game(x, game)
            sample = one_press(x, focus, game)
            if i > 0:  # the first loads the window
                loaded.append(sample)
            x.press(CHAT_KEY)  # the focus back
            until(lambda: x.active_window() == game, 10, "the focus back")
            time.sleep(0.2)
        p.end()

        never = []
        for i in range(presses):
            p = Program(folder)
            p.start()
            focus_game(x, game)
            never.append(one_press(x, focus, game))
            p.end()

        a = report("already loaded", loaded)
        n = report("never loaded", never)
        print("goals: already loaded %s 50 ms, never loaded %s 150 ms"
              % ("within" if a <= 50 else "OVER", "within" if n <= 150 else "OVER"))
    finally:
        other.terminate()
        manager.terminate()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
