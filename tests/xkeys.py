#!/usr/bin/env python3
"""Keys and windows of an X server from Python, through Xlib and the XTEST
extension (ctypes over libX11 and libXtst, no module to install): what the
tests and the benchmark of the program's desktop keys need from outside the
program.

    X = XDisplay()                    # the server of $DISPLAY
    X.press("ctrl+shift+F7")          # through XTEST, as a keyboard does
    X.active_window()                 # the root window's _NET_ACTIVE_WINDOW
    X.grab("ctrl+shift+F7")           # takes the key on the root window

Run as a program it is "another client" that holds a key:

    xkeys.py grab ctrl+shift+F7

prints "grabbed" (or "refused") once the key is its, then "press" for each
press of it, until it is ended.
"""

import ctypes
import ctypes.util
import select
import sys
import time

_xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong

_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xlib.XDefaultRootWindow.restype = _Window
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
_xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xlib.XStringToKeysym.restype = ctypes.c_ulong
_xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
_xlib.XInternAtom.restype = _Atom
_xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_xlib.XGetWindowProperty.argtypes = [ctypes.c_void_p, _Window, _Atom, ctypes.c_long, ctypes.c_long,
                                     ctypes.c_int, _Atom, ctypes.POINTER(_Atom),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte))]
_xlib.XFree.argtypes = [ctypes.c_void_p]
_xlib.XFlush.argtypes = [ctypes.c_void_p]
_xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_xlib.XSelectInput.argtypes = [ctypes.c_void_p, _Window, ctypes.c_long]
_xlib.XPending.argtypes = [ctypes.c_void_p]
_xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]
_xlib.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, _Window, ctypes.c_int,
                           ctypes.c_int, ctypes.c_int]
_xlib.XSetErrorHandler.restype = ctypes.c_void_p
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

KEY_PRESS = 2
PROPERTY_NOTIFY = 28
PROPERTY_CHANGE_MASK = 1 << 22
GRAB_MODE_ASYNC = 1
XA_WINDOW = 33
XA_ATOM = 4

MODIFIERS = {"ctrl": ("Control_L", 1 << 2), "shift": ("Shift_L", 1 << 0), "alt": ("Alt_L", 1 << 3)}


class XDisplay:
    """One connection to the X server."""

    def __init__(self, name=None):
        self.display = _xlib.XOpenDisplay(name.encode() if name else None)
        if not self.display:
            raise RuntimeError("no X display")
        self.root = _xlib.XDefaultRootWindow(self.display)
        self._errors = []
        # Kept referenced: Xlib calls it on every error of this process.
        self._handler = _ERROR_HANDLER(self._error)
        _xlib.XSetErrorHandler(self._handler)

    def _error(self, display, event):
        self._errors.append(event)
        return 0

    def close(self):
        _xlib.XCloseDisplay(self.display)

    def atom(self, name):
        return _xlib.XInternAtom(self.display, name.encode(), 0)

    def keycode(self, keysym_name):
        return _xlib.XKeysymToKeycode(self.display, _xlib.XStringToKeysym(keysym_name.encode()))

    def _chord(self, chord):
        """The modifier key codes, their mask and the key's code of
        "ctrl+shift+F7"."""
        *modifiers, key = chord.split("+")
        codes, mask = [], 0
        for name in modifiers:
            keysym, bit = MODIFIERS[name.lower()]
            codes.append(self.keycode(keysym))
            mask |= bit
        return codes, mask, self.keycode(key)

    def press(self, chord, hold=0.0):
        """Presses and releases `chord` through XTEST, as a keyboard does
        (the key held for `hold` seconds), and sends it at once."""
        modifiers, _, key = self._chord(chord)
        for code in modifiers:
            _xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        _xtst.XTestFakeKeyEvent(self.display, key, 1, 0)
        _xlib.XFlush(self.display)
        if hold:
            time.sleep(hold)
        _xtst.XTestFakeKeyEvent(self.display, key, 0, 0)
        for code in reversed(modifiers):
            _xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        _xlib.XFlush(self.display)

    def property_values(self, window, name, kind, most=64):
        """The 32-bit values of a property, or None when there is none."""
        actual_type, actual_format = _Atom(), ctypes.c_int()
        count, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        status = _xlib.XGetWindowProperty(self.display, window, self.atom(name), 0, most, 0, kind,
                                          ctypes.byref(actual_type), ctypes.byref(actual_format),
                                          ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        if status != 0 or actual_format.value != 32 or not data:
            if data:
                _xlib.XFree(data)
            return None
        # Xlib hands 32-bit values as longs.
        values = list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value])
        _xlib.XFree(data)
        return values

    def active_window(self):
        values = self.property_values(self.root, "_NET_ACTIVE_WINDOW", XA_WINDOW, 1)
        return values[0] if values else 0

    def states(self, window):
        """The atoms of a window's _NET_WM_STATE."""
        return self.property_values(window, "_NET_WM_STATE", XA_ATOM) or []

    def above(self, window):
        return self.atom("_NET_WM_STATE_ABOVE") in self.states(window)

    def watch_root(self):
        """Property changes of the root window are heard from now on."""
        _xlib.XSelectInput(self.display, self.root, PROPERTY_CHANGE_MASK)
        _xlib.XSync(self.display, 0)

    def events(self, timeout):
        """The types of the events that arrive within `timeout` seconds
        (returns as soon as there is one)."""
        event = ctypes.create_string_buffer(192)
        types = []
        if not _xlib.XPending(self.display):
            select.select([_xlib.XConnectionNumber(self.display)], [], [], timeout)
        while _xlib.XPending(self.display):
            _xlib.XNextEvent(self.display, event)
            types.append(ctypes.c_int.from_buffer(event).value)
        return types

    def grab(self, chord):
        """Takes `chord` on the root window (without lock keys), as another
        program does; False when the server refuses it."""
        _, mask, key = self._chord(chord)
        self._errors.clear()
        _xlib.XGrabKey(self.display, key, mask, self.root, 0, GRAB_MODE_ASYNC, GRAB_MODE_ASYNC)
        _xlib.XSync(self.display, 0)
        return not self._errors


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "grab":
        print(__doc__)
        return 2
    x = XDisplay()
    if not x.grab(sys.argv[2]):
        print("refused", flush=True)
        return 1
    print("grabbed", flush=True)
    while True:
        for kind in x.events(1.0):
            if kind == KEY_PRESS:
                print("press", flush=True)


if __name__ == "__main__":
    sys.exit(main())
