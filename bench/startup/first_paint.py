#!/usr/bin/env python3
"""Start-up to first paint: the program against a bare WebKitGTK window, same run.

Both windows open centred on the screen; first paint is the moment the pixel at the
screen's centre turns white (the web view's first painted frame). Runs inside a private
X server; each run of the program gets fresh XDG folders.

usage: first_paint.py PROGRAM BARE_WEBVIEW [RUNS]
"""
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]

ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2
WHITE = 0xFFFFFF
TIMEOUT = 30.0


class Screen:
    def __init__(self):
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("first_paint: no X display")
        self.root = x11.XDefaultRootWindow(self.display)
        self.x = x11.XDisplayWidth(self.display, 0) // 2
        self.y = x11.XDisplayHeight(self.display, 0) // 2

    def centre_pixel(self):
        image = x11.XGetImage(self.display, self.root, self.x, self.y, 1, 1, ALL_PLANES, Z_PIXMAP)
        if not image:
            return None
        pixel = x11.XGetPixel(image, 0, 0) & 0xFFFFFF
        x11.XDestroyImage(image)
        return pixel

    def wait_until(self, check, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if check(self.centre_pixel()):
                return True
            time.sleep(0.001)
        return False


def profile_env(folder):
    env = dict(os.environ)
    for name, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                      ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
        path = os.path.join(folder, sub)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    return env


def first_paint(screen, command):
    """Seconds from the spawn to a white centre pixel."""
    if not screen.wait_until(lambda p: p is not None and p != WHITE, 5.0):
        sys.exit("first_paint: the screen centre is still white from an earlier run")
    folder = tempfile.mkdtemp(prefix="qm-bench-")
    try:
        start = time.monotonic()
        child = subprocess.Popen(command, env=profile_env(folder), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        painted = screen.wait_until(lambda p: p == WHITE, TIMEOUT)
        elapsed = time.monotonic() - start
        child.kill()
        child.wait()
        time.sleep(0.3)  # let the web view's helper processes go
        if not painted:
            sys.exit(f"first_paint: {command[0]} painted nothing within {TIMEOUT} s")
        return elapsed
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    program, bare = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    screen = Screen()
    first_paint(screen, [bare])  # warm the caches for both
    first_paint(screen, [program])
    ours, baseline = [], []
    for _ in range(runs):
        baseline.append(first_paint(screen, [bare]))
        ours.append(first_paint(screen, [program]))
    o, b = statistics.median(ours), statistics.median(baseline)
    print(f"startup-first-paint: {o / b:.2f}x the bare web view "
          f"(median of {runs}: {o * 1000:.0f} ms against {b * 1000:.0f} ms; goal at most 1.3x)")


if __name__ == "__main__":
    main()
