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

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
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

WESTON_SOCKET = "dravonel-test"
VIEW_GROUND = "#f6f5f4"  # the theme's window background, the view's ground


# ---------------------------------------------------------------------------
# Monitors

def plug_in():
    d.log("plugging the second monitor in")
    d.run(["xrandr", "--output", "DUMMY0", "--mode", "1280x800", "--pos", "0x0", "--primary",
           "--output", "DUMMY1", "--mode", "1024x768", "--pos", "1280x0"])


def unplug():
    d.log("unplugging the second monitor")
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
    head = program._ids.get("headAnswer")
    if head is None:
        # Looked up in the view alone: the main window's tree is large.
        window = view_window(program)
        head = window and d.find(window, lambda n: n.get_accessible_id() == "headAnswer")
        if not head:
            return None
        program._ids["headAnswer"] = head
    return d.extents(head) if d.is_showing(head) else None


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
    """The menu's answer view entry, with real clicks. Under a window manager
    a click that comes as the menu opens is sometimes lost: the menu then
    stays open, and the entry is clicked once more."""
    menu_button = program.by_id("menbtnGame")
    for attempt in (1, 2):
        d.log("the menu's answer view entry")
        p.menu_entry(program, "menuAnswerView")
        try:
            d.poll(lambda: not {"checked", "pressed"} & d.states(menu_button), timeout=3,
                   what="the menu to close")
            return
        except d.WaitTimeout:
            if program.alerts():
                return  # the entry was taken: its question holds the menu
            if attempt == 2:
                raise
            d.log("note: the click on the entry was lost; clicking it again")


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
    it returns; is remembered as open and reopens there, again without the
    focus."""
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

        d.run(["xdotool", "windowactivate", "--sync", str(main)], check=False)
        plug_in()
        wait_view_on(program, TEACHER_SCREEN, "back on its monitor")
        p.expect_equal(active_window(), main, "the window with the focus after the view came back")

        d.press_key("ctrl+q", main, program.main_window())
        p.expect_equal(program.wait_exit(), 0, "exit status after Ctrl+Q")
        place = program.read_config("answer-view.ini")
        p.expect("open=true" in place.splitlines(), f"the view remembered as open ({place!r})")

        program.start()
        main = program.main_xid()
        wait_view_on(program, TEACHER_SCREEN, "reopened on the teacher's monitor")
        p.expect_equal(active_window(), main, "the window with the focus after the view reopened")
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

        plug_in()
        wait_view_on(program, TEACHER_SCREEN, "off the game's screen once a second monitor comes")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


class WaylandProgram(d.Program):
    """The program as a Wayland client of the test's weston."""

    def environment(self):
        env = super().environment()
        env.pop("DISPLAY", None)
        env.update(GDK_BACKEND="wayland", WAYLAND_DISPLAY=WESTON_SOCKET)
        return env


def output_windows():
    """The X windows of weston's two outputs."""
    return [int(window) for window in
            d.run(["xdotool", "search", "--class", "^Weston Compositor$"], check=False).stdout.split()]


def view_share(suite, window):
    """The share of an output's pixels in the view's background colour."""
    shot = d.screenshot(os.path.join(suite.artifacts, f"monitors-wayland-{window}.png"), window)
    return float(d.run(["convert", shot, "-fuzz", "4%", "-fill", "white", "-opaque", VIEW_GROUND,
                        "-fill", "black", "+opaque", "white", "-format", "%[fx:mean]", "info:"]).stdout)


def wait_view_fills_an_output(suite, program):
    """Waits until the view fills one of weston's outputs and leaves the
    other to the game; answers the X window of the output it fills."""
    view = d.poll(lambda: view_window(program), what="the answer view")
    d.poll(lambda: d.extents(view)[2:] == (1280, 800),
           what=lambda: f"the view to fill an output (extents {d.extents(view)})")
    outputs = output_windows()
    shares = d.poll(lambda: (lambda found: max(found) > 0.9 and found)(
        [view_share(suite, window) for window in outputs]), what="the view on an output")
    p.expect(min(shares) < 0.5, f"the view on both outputs ({shares})")
    return outputs[shares.index(max(shares))]


def case_wayland_view_fills_the_other_output(suite):
    """Where the program cannot place its windows, the view fills the output
    that does not show the game, from the menu and when it reopens at start;
    Escape closes it there."""
    home = tempfile.mkdtemp(prefix="dravonel-e2e-wayland-")
    program = WaylandProgram(suite.executable, suite.artifacts, "wayland", home=home)
    try:
        program.start(wait_for_window=False)
        program.main_window()
        d.click(program.by_id("menuAnswerView"))
        wait_view_fills_an_output(suite, program)
        program.stop()

        remember_view_open(program)
        program.start(wait_for_window=False)
        program.main_window()
        filled = wait_view_fills_an_output(suite, program)

        x, y, width, height = d.window_geometry(filled)
        d.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1"])
        d.run(["xdotool", "key", "Escape"])
        d.poll(lambda: view_window(program) is None, what="Escape to close the view")
        place = program.read_config("answer-view.ini")
        p.expect("open=false" in place.splitlines(), f"the view remembered as closed ({place!r})")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()
        shutil.rmtree(home, ignore_errors=True)


X11_CASES = [case_view_follows_the_monitors, case_one_monitor_asks_first]
WAYLAND_CASES = [case_wayland_view_fills_the_other_output]


# ---------------------------------------------------------------------------
# The desktops: mutter on Xorg with two dummy monitors; weston with two
# outputs inside Xvfb

def mutter_ready():
    d.poll(lambda: "window id" in d.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                        check=False).stdout,
           timeout=d.START_TIMEOUT, what="mutter to manage the screen")
    # mutter sets the outputs up its own way as it starts: the layout comes after.
    d.run(["xrandr", "--addmode", "DUMMY1", "1024x768"])
    plug_in()


def weston_ready():
    socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], WESTON_SOCKET)
    d.poll(lambda: os.path.exists(socket) and len(output_windows()) == 2, timeout=d.START_TIMEOUT,
           what="weston's two outputs")
    # Both open at the top left corner: side by side, each shows whole.
    d.run(["xdotool", "windowmove", str(output_windows()[-1]), "1280", "0"])


# Command, log and readiness of each desktop.
MUTTER = (["mutter", "--x11", "--replace", "--sm-disable"], "monitors-mutter.log", mutter_ready)
WESTON = (["weston", "--backend=x11-backend.so", "--use-pixman", "--output-count=2", "--width=1280",
           "--height=800", f"--socket={WESTON_SOCKET}", "--idle-time=0"], "monitors-weston.log", weston_ready)


def run_cases(cases, desktop, executable, artifacts, only):
    """Inside the private session: the desktop, then the cases. The desktop
    stays in this process group, which a time out ends as a whole."""
    command, log_name, ready = desktop
    with open(os.path.join(artifacts, log_name), "ab") as log:
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    passed = failed = 0
    try:
        ready()
        d.init_accessibility()
        suite = p.Suite(executable, artifacts)
        for case in cases:
            name = case.__name__[len("case_"):]
            if only and name not in only:
                continue
            if d.run_case(name, lambda: case(suite)):
                passed += 1
            else:
                failed += 1
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    print(f"{passed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


def start_xorg(folder):
    """Xorg with the dummy driver: two outputs that can be switched off."""
    config = os.path.join(folder, "dummy.conf")
    with open(config, "w", encoding="utf-8") as file:
        file.write(XORG_CONFIG)
    return desktop.start_server(["Xorg", "-config", config, "-logfile", os.path.join(folder, "xorg.log"),
                         "-noreset", "-nolisten", "tcp", "-novtswitch", "-sharevts"])


def start_xvfb(folder):
    """Xvfb wide enough for weston's two outputs side by side."""
    del folder
    return desktop.start_server(["Xvfb", "-screen", "0", "2560x800x24", "-nolisten", "tcp", "-noreset"])


CLOSING = re.compile(r"^(\d+) passed, (\d+) failed$")


def run_display(start, mode, executable, artifacts, only):
    """Starts a display and runs the cases of `mode` inside it, in a private
    session with a runtime folder of its own. Answers the counts."""
    folder = tempfile.mkdtemp(prefix="dravonel-monitors-")
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    server = None
    try:
        server, display = start(folder)
        d.log(f"{mode} display on {display}")
        env = dict(os.environ)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE", "WAYLAND_DISPLAY",
                     "XAUTHORITY", "GDK_BACKEND"):
            env.pop(name, None)
        env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime)
        command = ["timeout", "-k", "10", "240", "dbus-run-session", "--", "/usr/bin/python3",
                   os.path.abspath(__file__), executable, artifacts, "--inside", mode]
        if only:
            command += ["--only"] + only
        result = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        counts = (0, 0)
        for line in result.stdout.splitlines():
            match = CLOSING.match(line)
            if match:
                counts = (int(match.group(1)), int(match.group(2)))
                line = f"  {mode}: {line}"
            print(line, flush=True)
        if result.returncode != 0 and counts[1] == 0:
            print(f"the {mode} session ended with {result.returncode} before its cases did")
            counts = (counts[0], 1)
        return counts
    except RuntimeError as error:
        print(f"no {mode} display: {error}")
        return 0, 1
    finally:
        if server is not None:
            server.terminate()
            try:
                server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        if os.path.exists(os.path.join(folder, "xorg.log")):
            shutil.copy(os.path.join(folder, "xorg.log"), os.path.join(artifacts, "monitors-xorg.log"))
        shutil.rmtree(folder, ignore_errors=True)


def missing_tools(*tools):
    return [tool for tool in tools if not shutil.which(tool)]


def main():
    args = d.suite_command_line(__doc__, lambda parser: parser.add_argument(
        "--inside", choices=["x11", "wayland"], help="run these cases in the current display"))
    if args is None:
        return 1
    executable, artifacts = args.program, args.artifacts
    if args.inside == "x11":
        return run_cases(X11_CASES, MUTTER, executable, artifacts, args.only)
    if args.inside == "wayland":
        return run_cases(WAYLAND_CASES, WESTON, executable, artifacts, args.only)

    passed = failed = 0
    displays = [(start_xorg, "x11", X11_CASES, missing_tools("Xorg", "mutter", "xrandr", "xprop") +
                 ([] if os.path.exists(DUMMY_DRIVER) else ["xserver-xorg-video-dummy"]) +
                 ([] if os.geteuid() == 0 else ["root"])),
                (start_xvfb, "wayland", WAYLAND_CASES, missing_tools("Xvfb", "weston"))]
    for start, mode, cases, missing in displays:
        if args.only and not {case.__name__[len("case_"):] for case in cases} & set(args.only):
            continue
        if missing:
            print(f"{mode}: skipped, needs {', '.join(missing)}")
            continue
        counts = run_display(start, mode, executable, artifacts, args.only)
        passed += counts[0]
        failed += counts[1]
    print(f"{passed} passed, {failed} failed", flush=True)
    if passed + failed == 0:
        return SKIPPED
    return 1 if failed else 0

if __name__ == "__main__":
    sys.exit(main())
