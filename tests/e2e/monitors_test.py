#!/usr/bin/python3
"""End-to-end check that the teacher's answer view keeps off the class's
screen: with a second monitor it opens there, hides when that monitor is
unplugged and comes back when it returns; with one monitor it is not reopened
at start and the menu asks first.

Usage: monitors_test.py PROGRAM [ARTIFACTS] [--only CASE ...]

Starts an Xorg server with the dummy video driver, whose RandR outputs can be
switched on and off as real monitors are plugged in and out, and runs the
program under mutter inside it, with a private session bus and runtime
folder. Xorg needs root: run as another user, the suite is skipped (exit 77).
Ends with a line "N passed, N failed".
"""

import argparse
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver as d  # noqa: E402
import play_test as p  # noqa: E402

SKIPPED = 77  # meson's exit status for a skipped test

XORG_CONFIG = """\
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "AllowMouseOpenFail" "true"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "mon"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "1280x800" 83.50 1280 1352 1480 1680 800 803 809 831 -hsync +vsync
  Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "mon"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 2304 800
    Modes "1280x800" "1024x768"
  EndSubSection
EndSection
"""

DUMMY_DRIVER = "/usr/lib/xorg/modules/drivers/dummy_drv.so"

# The class's screen, where the game runs, and the teacher's own.
GAME_SCREEN = (0, 0, 1280, 800)
TEACHER_SCREEN = (1280, 0, 1024, 768)

CONSENT = "The class will see the answers on this screen."


# ---------------------------------------------------------------------------
# Monitors

def plug_in():
    d.run(["xrandr", "--output", "DUMMY0", "--mode", "1280x800", "--pos", "0x0", "--primary",
           "--output", "DUMMY1", "--mode", "1024x768", "--pos", "1280x0"])


def unplug():
    d.run(["xrandr", "--output", "DUMMY1", "--off"])


def overlaps(box, screen):
    x, y, width, height = box
    sx, sy, swidth, sheight = screen
    return x < sx + swidth and sx < x + width and y < sy + sheight and sy < y + height


def inside(box, screen):
    x, y, width, height = box
    sx, sy, swidth, sheight = screen
    return sx <= x and sy <= y and x + width <= sx + swidth and y + height <= sy + sheight


# ---------------------------------------------------------------------------
# The answer view

def view_window(program):
    return program.showing_window("winAnswer")


def title_bar(program):
    """Screen extents of the view's title bar, or None while it is hidden."""
    window = view_window(program)
    if window is None:
        return None
    head = d.find(window, lambda n: n.get_accessible_id() == "headAnswer")
    return d.extents(head) if head is not None and d.is_showing(head) else None


def wait_view_on(program, screen, what):
    """Waits until the view's title bar lies on `screen` in three readings
    in a row."""
    readings = []

    def steady():
        readings.append(title_bar(program))
        return readings[-1] is not None and inside(readings[-1], screen) and readings[-3:] == readings[-1:] * 3
    d.poll(steady, what=lambda: f"the view {what} (title bar at {readings[-1:]})")


def wait_view_hidden(program, what):
    """Waits until the view hides; in the meantime it may not show on the
    game's screen, not even for a moment."""
    def hidden():
        box = title_bar(program)
        p.expect(box is None or not overlaps(box, GAME_SCREEN),
                 f"the view shows on the game's screen at {box}")
        return box is None
    d.poll(hidden, what=f"the view to hide {what}")


def active_window():
    return int(d.run(["xdotool", "getactivewindow"], check=False).stdout.strip() or 0)


def menu_answer_view(program):
    p.menu_entry(program, "menuAnswerView")
    menu_button = program.by_id("menbtnGame")
    d.poll(lambda: not {"checked", "pressed"} & d.states(menu_button), what="the menu to close")


def check_consent_dialog(program):
    alert = program.wait_alert(CONSENT)
    names = sorted(n.get_name().replace("_", "") for n in
                   d.find_all(alert, lambda n: n.get_role_name() == "push button" and d.is_showing(n)))
    p.expect_equal(names, ["Back", "Show Anyway"], "buttons of the question")
    return alert


def remember_view_open(program):
    path = program.config_path("answer-view.ini")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write("[AnswerView]\nopen=true\n")


# ---------------------------------------------------------------------------
# Cases

def case_view_follows_the_monitors(suite):
    """Opens on the teacher's monitor; hides, never onto the game's screen,
    when that monitor is unplugged; comes back without taking the focus when
    it returns; is remembered as open."""
    plug_in()
    program = suite.program("follows")
    try:
        program.start()
        main = program.main_xid()
        p.expect(inside(d.window_geometry(main), GAME_SCREEN), "the game starts on the primary monitor")
        menu_answer_view(program)
        wait_view_on(program, TEACHER_SCREEN, "on the teacher's monitor")
        suite.shot("monitors-two.png")

        unplug()
        wait_view_hidden(program, "when its monitor is unplugged")
        suite.shot("monitors-unplugged.png")

        d.run(["xdotool", "windowactivate", "--sync", str(main)], check=False)
        plug_in()
        wait_view_on(program, TEACHER_SCREEN, "back on its monitor")
        p.expect_equal(active_window(), main, "the window with the focus after the view came back")

        p.menu_quit(program)
        p.expect_equal(program.wait_exit(), 0, "exit status after Quit")
        place = program.read_config("answer-view.ini")
        p.expect("open=true" in place.splitlines(), f"the view remembered as open ({place!r})")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_one_monitor_asks_first(suite):
    """With one monitor the remembered view stays closed at start, and the
    menu asks before it shows the answers on the game's screen; a second
    monitor then takes the view off it."""
    unplug()
    program = suite.program("one-monitor")
    try:
        remember_view_open(program)
        program.start()
        p.expect(view_window(program) is None, "the view opened at start with one monitor")

        menu_answer_view(program)
        program.answer_alert(check_consent_dialog(program), "Back")
        # The start's own steps ran long before the question could show.
        p.expect(view_window(program) is None, "the view shows with one monitor")

        menu_answer_view(program)
        program.answer_alert(check_consent_dialog(program), "Show Anyway")
        wait_view_on(program, GAME_SCREEN, "on the only monitor, as the teacher asked")
        suite.shot("monitors-one-anyway.png")

        plug_in()
        wait_view_on(program, TEACHER_SCREEN, "off the game's screen once a second monitor comes")
        suite.shot("monitors-second-comes.png")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


CASES = [case_view_follows_the_monitors, case_one_monitor_asks_first]


# ---------------------------------------------------------------------------
# The display: Xorg with two dummy monitors, mutter, a private session

def start_window_manager(artifacts):
    log = open(os.path.join(artifacts, "monitors-mutter.log"), "ab")
    manager = subprocess.Popen(["mutter", "--x11", "--replace", "--sm-disable"], stdin=subprocess.DEVNULL,
                               stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    log.close()
    d.poll(lambda: "window id" in d.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                        check=False).stdout,
           timeout=d.START_TIMEOUT, what="mutter to manage the screen")
    return manager


def run_inside(executable, artifacts, only):
    """Inside the private session: the window manager, then the cases."""
    # mutter sets the outputs up its own way as it starts: the layout comes after.
    manager = start_window_manager(artifacts)
    try:
        d.run(["xrandr", "--addmode", "DUMMY1", "1024x768"])
        d.init_accessibility()
        suite = p.Suite(executable, artifacts)
        passed = failed = 0
        for case in CASES:
            name = case.__name__[len("case_"):]
            if only and name not in only:
                continue
            if d.run_case(name, lambda: case(suite)):
                passed += 1
            else:
                failed += 1
    finally:
        manager.terminate()
        try:
            manager.wait(timeout=10)
        except subprocess.TimeoutExpired:
            manager.kill()
    print(f"{passed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


def start_xorg(folder):
    """Starts Xorg with the dummy driver on a free display; answers the
    process and the display's name once it accepts clients."""
    config = os.path.join(folder, "dummy.conf")
    with open(config, "w", encoding="utf-8") as file:
        file.write(XORG_CONFIG)
    ready, told = os.pipe()
    server = subprocess.Popen(["Xorg", "-config", config, "-logfile", os.path.join(folder, "xorg.log"),
                               "-noreset", "-nolisten", "tcp", "-novtswitch", "-sharevts",
                               "-displayfd", str(told)],
                              pass_fds=(told,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(told)
    number = b""
    try:
        while not number.endswith(b"\n"):
            if not select.select([ready], [], [], d.START_TIMEOUT)[0]:
                raise AssertionError("Xorg did not start")
            chunk = os.read(ready, 16)
            if not chunk:
                raise AssertionError(f"Xorg ended with {server.wait()}")
            number += chunk
    except AssertionError:
        server.kill()
        server.wait()
        raise
    finally:
        os.close(ready)
    return server, f":{number.decode().strip()}"


CLOSING = re.compile(r"^(\d+) passed, (\d+) failed$")


def run_display(executable, artifacts, only):
    folder = tempfile.mkdtemp(prefix="dravonel-monitors-")
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    server = None
    try:
        server, display = start_xorg(folder)
        d.log(f"Xorg with two dummy monitors on {display}")
        env = dict(os.environ)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE", "WAYLAND_DISPLAY",
                     "XAUTHORITY"):
            env.pop(name, None)
        env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime)
        command = ["timeout", "-k", "10", "280", "dbus-run-session", "--", "/usr/bin/python3",
                   os.path.abspath(__file__), executable, artifacts, "--inside"]
        if only:
            command += ["--only"] + only
        result = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        print(result.stdout, end="", flush=True)
        counted = [CLOSING.match(line) for line in result.stdout.splitlines() if CLOSING.match(line)]
        if result.returncode != 0 and not counted:
            print(f"the session ended with {result.returncode} before its cases did")
            print("0 passed, 1 failed")
            return 1
        return result.returncode
    finally:
        if server is not None:
            server.terminate()
            try:
                server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("artifacts", nargs="?")
    parser.add_argument("--inside", action="store_true", help="run the cases in the current display")
    parser.add_argument("--only", nargs="*", default=[], help="names of cases to run")
    args = parser.parse_args()

    executable = os.path.abspath(args.program)
    artifacts = os.path.abspath(args.artifacts or os.path.join(
        os.path.dirname(os.path.dirname(executable)), "e2e-artifacts"))
    os.makedirs(artifacts, exist_ok=True)
    if not os.access(executable, os.X_OK):
        print(f"not a program: {executable}")
        print("0 passed, 1 failed")
        return 1
    if args.inside:
        return run_inside(executable, artifacts, args.only)
    missing = [tool for tool in ("Xorg", "mutter", "xrandr", "dbus-run-session") if not shutil.which(tool)]
    if not os.path.exists(DUMMY_DRIVER):
        missing.append("xserver-xorg-video-dummy")
    if os.geteuid() != 0 or missing:
        print(f"skipped: needs root and {', '.join(missing) or 'nothing more'}")
        return SKIPPED
    return run_display(executable, artifacts, args.only)


if __name__ == "__main__":
    sys.exit(main())
