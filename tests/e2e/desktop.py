#!/usr/bin/python3
"""Runs an end-to-end suite on a desktop of its own: a virtual X display, a
private runtime folder and session bus, and on the display either nothing
("bare"), GNOME's window manager in X11 mode ("mutter") or a Wayland
compositor with a real seat ("weston", weston's X11 backend).

Usage: desktop.py [--desktop bare|mutter|weston] [--screen WxH] [--log FILE]
                  SUITE.py PROGRAM ARTIFACTS [ARGUMENTS ...]

The suite runs with DISPLAY set to the new display, DRAVONEL_E2E_DESKTOP
naming the desktop and, for weston, WAYLAND_DISPLAY naming its socket. Two
suites on desktops of their own share nothing: not the display, not the
session bus, not the accessibility bus's socket in the runtime folder. The
exit status is the suite's.
"""

import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

DESKTOPS = ("bare", "mutter", "weston")
START_TIMEOUT = 30.0
STEP = 0.05
# Debian's own, where the gi bindings live.
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

# Variables of the surrounding session that would lead the suite back to it.
SESSION_VARIABLES = ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE",
                     "WAYLAND_DISPLAY", "XAUTHORITY", "GDK_BACKEND", "XDG_RUNTIME_DIR")


def wayland_socket():
    """The compositor's socket, in the private runtime folder."""
    return os.environ.get("DRAVONEL_E2E_WAYLAND_SOCKET", "wayland-e2e")


def start_server(command, timeout=START_TIMEOUT):
    """Starts an X server on a free display; answers the process and the
    display's name once it accepts clients."""
    ready, told = os.pipe()
    server = subprocess.Popen(command + ["-displayfd", str(told)], pass_fds=(told,),
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(told)
    number = b""
    try:
        while not number.endswith(b"\n"):
            if not select.select([ready], [], [], timeout)[0]:
                raise RuntimeError(f"{command[0]} did not start")
            chunk = os.read(ready, 16)
            if not chunk:
                raise RuntimeError(f"{command[0]} ended with {server.wait()}")
            number += chunk
    except RuntimeError:
        server.kill()
        server.wait()
        raise
    finally:
        os.close(ready)
    return server, f":{number.decode().strip()}"


# weston's output window fills the display but for this margin: weston
# follows the pointer only once it has entered the window from outside.
WESTON_MARGIN = 20


def start_xvfb(screen, desktop):
    if desktop == "weston":
        width, height = (int(side) + WESTON_MARGIN for side in screen.split("x"))
        screen = f"{width}x{height}"
    return start_server(["Xvfb", "-screen", "0", f"{screen}x24", "-noreset", "-nolisten", "tcp"])


def end(process, timeout=10):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_for(predicate, what, process):
    deadline = time.monotonic() + START_TIMEOUT
    while not predicate():
        if process.poll() is not None:
            raise RuntimeError(f"{what}: it ended with {process.returncode}")
        if time.monotonic() > deadline:
            raise RuntimeError(f"{what}: not ready after {START_TIMEOUT:.0f} s")
        time.sleep(STEP)


def window_manager_ready():
    """The window manager has claimed the screen."""
    result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=10)
    return "window id" in result.stdout


def start_desktop(desktop, screen, log):
    """Inside the session: starts the window manager or compositor and
    answers its process and the variables the suite needs to reach it."""
    if desktop == "bare":
        return None, {}
    if desktop == "mutter":
        command = ["mutter", "--x11", "--replace", "--sm-disable"]
    else:
        width, height = screen.split("x")
        # --debug lets weston-debug read the scene graph: where the windows are.
        command = ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={width}",
                   f"--height={height}", f"--socket={wayland_socket()}", "--idle-time=0", "--debug"]
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    try:
        if desktop == "mutter":
            wait_for(window_manager_ready, "mutter", process)
            return process, {}
        socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], wayland_socket())
        wait_for(lambda: os.path.exists(socket), "weston", process)
        # In from the margin, so that weston takes the pointer up.
        width, height = (int(side) for side in screen.split("x"))
        for x, y in ((width + WESTON_MARGIN // 2, height + WESTON_MARGIN // 2), (width // 2, height // 2)):
            subprocess.run(["xdotool", "mousemove", str(x), str(y)], stdin=subprocess.DEVNULL, timeout=10,
                           check=True)
        return process, {"WAYLAND_DISPLAY": wayland_socket()}
    except RuntimeError:
        end(process)
        raise


def inside(args):
    """In the private session bus: the desktop, then the suite."""
    log = open(args.log, "ab") if args.log else subprocess.DEVNULL
    try:
        try:
            desktop, variables = start_desktop(args.desktop, args.screen, log)
        except RuntimeError as error:
            print(f"no {args.desktop} desktop: {error}")
            print("0 passed, 1 failed", flush=True)
            return 1
        try:
            env = dict(os.environ, **variables)
            return subprocess.run([PYTHON] + args.suite, env=env, stdin=subprocess.DEVNULL).returncode
        finally:
            end(desktop)
    finally:
        if args.log:
            log.close()


def outside(args):
    """A display, a runtime folder and a session bus of the suite's own."""
    runtime = tempfile.mkdtemp(prefix="dravonel-e2e-runtime-")
    os.chmod(runtime, 0o700)
    server = None
    try:
        try:
            server, display = start_xvfb(args.screen, args.desktop)
        except RuntimeError as error:
            print(f"no display: {error}")
            print("0 passed, 1 failed", flush=True)
            return 1
        env = {key: value for key, value in os.environ.items() if key not in SESSION_VARIABLES}
        env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, DRAVONEL_E2E_DESKTOP=args.desktop)
        command = ["dbus-run-session", "--", PYTHON, os.path.abspath(__file__), "--inside",
                   "--desktop", args.desktop, "--screen", args.screen]
        if args.log:
            command += ["--log", args.log]
        print(f"desktop {args.desktop} on {display}, {args.screen}", flush=True)
        return subprocess.run(command + args.suite, env=env, stdin=subprocess.DEVNULL).returncode
    finally:
        end(server)
        shutil.rmtree(runtime, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--desktop", choices=DESKTOPS, default="bare")
    parser.add_argument("--screen", default="1280x1024")
    parser.add_argument("--log", help="where the window manager's output goes")
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("suite", nargs=argparse.REMAINDER, help="SUITE.py PROGRAM ARTIFACTS ...")
    args = parser.parse_args()
    if not args.suite:
        parser.error("no suite")
    if args.log:
        os.makedirs(os.path.dirname(os.path.abspath(args.log)), exist_ok=True)
    return inside(args) if args.inside else outside(args)


if __name__ == "__main__":
    sys.exit(main())
