#!/usr/bin/env python3
"""The keys of the whole desktop and the windows above the others, on the
real program under openbox, read from outside: with another program's
window (xmessage) holding the focus, a key sent as a keyboard sends it
(xdotool key, without --window: a key sent to a window sets off no grab)
makes the chat window, and with its own key the exam window, the active
window with the focus in its combo box (AT-SPI), letters typed then narrow
its list, and the key again gives the focus back to the other program; a
held key's repeats do nothing more; a key that another client holds is not
taken, and the program says nothing; "always on top" set in the window
manager (wmctrl -b add,above) is there again after a restart.

    keys_x11.py PROGRAM MVDATA

Run it through atspi-session.sh (an X screen, a session bus with the
accessibility bus switched on). Exit code 77 (skipped) when pyatspi or an
X tool is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("SKIPPED: python3-pyatspi is not installed (scripts/setup installs it)")
    sys.exit(77)
for tool in ("openbox", "xdotool", "xmessage", "wmctrl", "xprop"):
    if shutil.which(tool) is None:
        print("SKIPPED: %s is not installed (scripts/setup installs openbox, xdotool, x11-utils and wmctrl)"
              % tool)
        sys.exit(77)

import atspi_lists  # noqa: E402  (its database writer and its look-ups on the bus)
import xkeys  # noqa: E402

ROWS = 1000
CHAT_TITLE = "聊天窗口常用动作"
EXAM_TITLE = "科举考试答题器"
MAIN_TITLE = "Marshveil  Ver：1.2.2"
CHAT_KEY = "ctrl+shift+F7"
EXAM_KEY = "ctrl+shift+F8"

# A failed check is said at once and counted at the end, as in atspi_lists.
check = atspi_lists.check
failures = atspi_lists.failures


def pump(seconds=0.0):
    """Runs the accessibility bus's events for `seconds` (at least once)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait(condition, seconds):
    """Waits until `condition()` is true, at most `seconds`; its last value."""
    deadline = time.monotonic() + seconds
    while True:
        pump()
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.05)


def windows_named(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                         capture_output=True, text=True).stdout.split()
    return [int(w) for w in out]


def window_named(title):
    found = windows_named(title)
    return found[0] if found else 0


def xdotool(*arguments):
    subprocess.run(["xdotool"] + list(arguments), check=True)


def top_level(accessible):
    while accessible is not None and accessible.parent is not None \
            and accessible.parent.getRole() != pyatspi.ROLE_APPLICATION:
        accessible = accessible.parent
    return accessible


class Focus:
    """The focus events of the accessibility bus: which control of which
    window got the focus last."""

    def __init__(self):
        self.last = None
        pyatspi.Registry.registerEventListener(self._heard, "object:state-changed:focused")

    def _heard(self, event):
        if event.detail1:
            window = top_level(event.source)
            self.last = (event.source.getRole(), window.name if window is not None else None)

    def in_combo_of(self, title):
        return self.last == (pyatspi.ROLE_COMBO_BOX, title)


class Program:
    """The program in a folder of its own, started as a player starts it."""

    def __init__(self, folder):
        self.folder = folder
        self.process = None
        self.app = None
        self.errors = os.path.join(folder, "stderr.log")

    def start(self):
        with open(self.errors, "w") as errors:
            self.process = subprocess.Popen([os.path.join(self.folder, "marshveil")], cwd=self.folder,
                                            stdout=subprocess.DEVNULL, stderr=errors)
        self.app = atspi_lists.wait_for(lambda: atspi_lists.find_app(self.process.pid), 120,
                                        "the program on the accessibility bus", self.process)
        check(wait(lambda: window_named(MAIN_TITLE), 60), "the main window did not show")
        return self

    def find_list(self, name):
        return atspi_lists.wait_for(lambda: atspi_lists.find_named(self.app, pyatspi.ROLE_LIST, name), 20,
                                    "the list " + name)

    def close(self):
        """Closes the main window as the player does; the program ends."""
        subprocess.run(["wmctrl", "-i", "-c", "0x%x" % window_named(MAIN_TITLE)], check=True)
        try:
            self.process.wait(60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            check(False, "the program did not end when its main window was closed")
        check(self.process.returncode == 0, "the program ended with %s" % self.process.returncode)
        with open(self.errors) as errors:
            said = errors.read().strip()
        # The program says nothing, whatever happened to its keys.
        check(said == "", "the program wrote to stderr: %r" % said)

    def choices(self):
        path = os.path.join(self.folder, "marshveil.ini")
        if not os.path.exists(path):
            return ""
        with open(path) as f:
            return f.read()


class Game:
    """Another program's window, which holds the focus."""

    def __init__(self):
        self.process = subprocess.Popen(["xmessage", "-title", "game", "the game"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = wait(lambda: window_named("game"), 20)
        check(self.window, "the other program's window did not show")

    def focus(self, x):
        xdotool("windowactivate", "--sync", str(self.window))
        check(wait(lambda: x.active_window() == self.window, 10), "the other program's window not active")

    def end(self):
        self.process.terminate()
        self.process.wait(10)


def active_windows_for(x, seconds, seen):
    """Adds to `seen` the active windows, one after the other, as they
    change within `seconds` (read every few milliseconds)."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        active = x.active_window()
        if not seen or seen[-1] != active:
            seen.append(active)
        time.sleep(0.003)


def rows(lst):
    return lst.queryTable().nRows


def new_folder(program, mvdata):
    folder = tempfile.mkdtemp(prefix="marshveil-keys-")
    shutil.copy(program, os.path.join(folder, "marshveil"))
    atspi_lists.write_database(folder, mvdata, ROWS)
    return folder


def summon(x, focus, key, title):
    """Sends `key` as a keyboard does and waits for its window to be the
    active one with the focus in its combo box."""
    focus.last = None
    xdotool("key", key)
    window = wait(lambda: window_named(title), 30)
    check(window, "%s did not show after %s" % (title, key))
    check(wait(lambda: x.active_window() == window, 10),
          "%s not the active window after %s" % (title, key))
    check(wait(lambda: focus.in_combo_of(title), 10),
          "the focus after %s is %s, not the combo box of %s" % (key, focus.last, title))
    return window


def give_back(x, key, game, title):
    xdotool("key", key)
    check(wait(lambda: x.active_window() == game.window, 10),
          "the key %s again, in %s, did not give the focus back" % (key, title))


def keys_from_another_program(folder, x, focus):
    game = Game()
    program = Program(folder).start()
    try:
        game.focus(x)
        summon(x, focus, CHAT_KEY, CHAT_TITLE)
        chat = program.find_list("动作列表")
        check(rows(chat) == ROWS, "the chat list has %d rows" % rows(chat))
        # The hint is selected: the letters replace it.
        xdotool("type", "--delay", "30", "dz0001")
        check(wait(lambda: rows(chat) == 100, 10),
              "after typing dz0001 the chat list has %d rows, not 100" % rows(chat))
        give_back(x, CHAT_KEY, game, CHAT_TITLE)
        print("chat: brought forward from another program, its list narrowed, the focus given back",
              flush=True)

        summon(x, focus, EXAM_KEY, EXAM_TITLE)
        questions = program.find_list("问题列表")
        xdotool("type", "--delay", "30", "wt0002")
        check(wait(lambda: rows(questions) == 100, 10),
              "after typing wt0002 the questions list has %d rows, not 100" % rows(questions))
        give_back(x, EXAM_KEY, game, EXAM_TITLE)
        print("exam: the same", flush=True)

        # The other window's key meanwhile does not change where the focus
        # goes back to.
        summon(x, focus, CHAT_KEY, CHAT_TITLE)
        summon(x, focus, EXAM_KEY, EXAM_TITLE)
        give_back(x, EXAM_KEY, game, EXAM_TITLE)
        print("the other key meanwhile: the focus back to the other program", flush=True)

        # A held key: its window comes forward once, and the server's
        # repeats of the key (some 20 in the time) do not send the focus
        # back and forth.
        seen = [x.active_window()]
        xdotool("keydown", CHAT_KEY)
        active_windows_for(x, 1.5, seen)
        xdotool("keyup", CHAT_KEY)
        active_windows_for(x, 0.5, seen)
        chat_window = window_named(CHAT_TITLE)
        check(seen == [game.window, chat_window],
              "while the key was held the active window went %s" % " ".join("0x%x" % w for w in seen))
        give_back(x, CHAT_KEY, game, CHAT_TITLE)
        print("a held key: once", flush=True)

        # With NumLock on, and with CapsLock on, the keys work the same: they
        # are taken with and without each lock.
        # (The window was active before: the letters typed show where the
        # focus is.)
        for lock, letters, count in (("Num_Lock", "dz00001", 10), ("Caps_Lock", "DZ000012", 1)):
            xdotool("key", lock)
            try:
                xdotool("key", CHAT_KEY)
                check(wait(lambda: x.active_window() == chat_window, 10),
                      "%s not the active window after %s with %s on" % (CHAT_TITLE, CHAT_KEY, lock))
                xdotool("type", "--delay", "30", letters)
                check(wait(lambda: rows(chat) == count, 10),
                      "with %s on, after typing %s the chat list has %d rows, not %d"
                      % (lock, letters, rows(chat), count))
                give_back(x, CHAT_KEY, game, CHAT_TITLE)
            finally:
                xdotool("key", lock)
        print("with NumLock on, and with CapsLock on: the same", flush=True)
    finally:
        program.close()
        game.end()


def server_repeats_keys(x):
    """Whether the X server repeats a held key, as a keyboard does: the
    held-key case shows something only then."""
    grabber = subprocess.Popen([sys.executable, os.path.join(here, "xkeys.py"), "grab", "ctrl+shift+F11"],
                               stdout=subprocess.PIPE, text=True)
    try:
        if grabber.stdout.readline().strip() != "grabbed":
            return False
        xdotool("keydown", "ctrl+shift+F11")
        time.sleep(1.5)
        xdotool("keyup", "ctrl+shift+F11")
        time.sleep(0.3)
    finally:
        grabber.terminate()
    presses = grabber.stdout.read().split().count("press")
    print("the X server repeats a held key: %d presses in 1.5 s" % presses, flush=True)
    return presses > 1


def key_held_elsewhere(folder, x, focus):
    grabber = subprocess.Popen([sys.executable, os.path.join(here, "xkeys.py"), "grab", CHAT_KEY],
                               stdout=subprocess.PIPE, text=True)
    game = Game()
    try:
        check(grabber.stdout.readline().strip() == "grabbed", "the other client could not take the key")
        program = Program(folder).start()
        try:
            game.focus(x)
            xdotool("key", CHAT_KEY)
            pump(1.0)
            check(not windows_named(CHAT_TITLE), "the chat window came with a key another client holds")
            check(x.active_window() == game.window, "the focus moved with a key another client holds")
            # The other key works as before.
            summon(x, focus, EXAM_KEY, EXAM_TITLE)
            give_back(x, EXAM_KEY, game, EXAM_TITLE)
        finally:
            program.close()  # nothing on stderr
    finally:
        grabber.terminate()
        game.end()
    check(grabber.stdout.read().split().count("press") >= 1, "the other client did not get its key")
    print("a key another client holds: left to it, the other key taken, nothing said", flush=True)


def on_top_after_restart(folder, x, focus):
    game = Game()
    try:
        program = Program(folder).start()
        game.focus(x)
        chat = summon(x, focus, CHAT_KEY, CHAT_TITLE)
        main = window_named(MAIN_TITLE)
        for window in (chat, main):
            subprocess.run(["wmctrl", "-i", "-r", "0x%x" % window, "-b", "add,above"], check=True)
            check(wait(lambda: x.above(window), 10), "wmctrl did not set the window above")
        # The chat window closed by the player: its choice is written then.
        subprocess.run(["wmctrl", "-i", "-c", "0x%x" % chat], check=True)
        check(wait(lambda: not windows_named(CHAT_TITLE), 10), "the chat window did not close")
        check(wait(lambda: "FrmChat=true" in program.choices(), 10),
              "FrmChat=true not written at the chat window's close: %r" % program.choices())
        program.close()
        check("FrmMain=true" in program.choices(), "FrmMain=true not written: %r" % program.choices())

        program = Program(folder).start()
        main = window_named(MAIN_TITLE)
        check(wait(lambda: x.above(main), 10),
              "the main window is not above after a restart")
        game.focus(x)
        chat = summon(x, focus, CHAT_KEY, CHAT_TITLE)
        check(x.above(chat), "the chat window is not above after a restart")
        # Taken away again in the window manager: gone after the next start.
        subprocess.run(["wmctrl", "-i", "-r", "0x%x" % main, "-b", "remove,above"], check=True)
        check(wait(lambda: not x.above(main), 10), "wmctrl did not take the place above away")
        program.close()
        check("FrmMain=false" in program.choices(), "FrmMain=false not written: %r" % program.choices())
        program = Program(folder).start()
        pump(1.0)
        check(not x.above(window_named(MAIN_TITLE)), "the main window still above")
        program.close()
        print("always on top, set and taken away in the window manager: kept over restarts", flush=True)
    finally:
        game.end()


def main():
    program, mvdata = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    x = xkeys.XDisplay()
    folders = []
    try:
        if not check(wait(lambda: x.property_values(x.root, "_NET_SUPPORTING_WM_CHECK", xkeys.XA_WINDOW, 1),
                          240), "openbox did not take the screen over"):
            return 1
        focus = Focus()
        check(server_repeats_keys(x), "the X server does not repeat a held key: the held-key case shows nothing")
        for case in (keys_from_another_program, key_held_elsewhere, on_top_after_restart):
            folders.append(new_folder(program, mvdata))
            case(folders[-1], x, focus)
    finally:
        manager.terminate()
        manager.wait(10)
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
