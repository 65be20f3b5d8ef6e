#!/usr/bin/python3
"""End-to-end check of the windows under real window managers: mutter, and
xfwm4 with xfce4-panel (with and without its compositor), at 1024x768 and
1280x800. Every secondary window and dialog opens wholly inside the work
area and over the main window; full screen and back (F11 twice) leaves the
main window where and as it was, maximised too; a Team game's window grows
where it stands, or moves only as far as it must.

Positions are read from X and count only what a window draws: GTK's
transparent shadow around a window it decorates itself is left out.

Usage: desktops_test.py PROGRAM [ARTIFACTS] [--only CASE|DESKTOP ...]

Starts one virtual display per desktop and size (xvfb-run, with a private
session bus and runtime folder), the window manager inside it, and runs the
cases there. Ends with a line "N passed, N failed"; exits 77 (skipped) when
a window manager is missing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver as d  # noqa: E402
import fit_test as f  # noqa: E402
import play_test as p  # noqa: E402

SKIPPED = 77

# Name, screen, commands, whether a compositor runs.
DESKTOPS = [
    ("mutter-1280x800", "1280x800", [["mutter", "--x11", "--replace", "--sm-disable"]], True),
    ("mutter-1024x768", "1024x768", [["mutter", "--x11", "--replace", "--sm-disable"]], True),
    ("xfwm4-1024x768", "1024x768", [["xfwm4", "--replace"], ["xfce4-panel", "--disable-wm-check"]],
     True),
    ("xfwm4-solid-1280x800", "1280x800",
     [["xfwm4", "--replace", "--compositor=off"], ["xfce4-panel", "--disable-wm-check"]], False),
]


def inside(box, area):
    x, y, width, height = box
    ax, ay, awidth, aheight = area
    return ax <= x and ay <= y and x + width <= ax + awidth and y + height <= ay + aheight


def overlaps(box, other):
    x, y, width, height = box
    ox, oy, owidth, oheight = other
    return x < ox + owidth and ox < x + width and y < oy + oheight and oy < y + height


def least_move(box, area):
    """Where the box's corner must go to lie inside the area, moved the least."""
    x, y, width, height = box
    ax, ay, awidth, aheight = area
    return (max(ax, min(x, ax + awidth - width)), max(ay, min(y, ay + aheight - height)))


class Session:
    def __init__(self, executable, artifacts, name, composited):
        self.executable = executable
        self.artifacts = artifacts
        self.name = name
        self.composited = composited

    def program(self, label):
        return d.Program(self.executable, self.artifacts, f"{self.name}-{label}")

    def drawn(self, window, what="the window"):
        return d.steady(lambda: d.drawn_rectangle(window, self.composited), f"{what} to stand still")

    def shot(self, label):
        d.screenshot(os.path.join(self.artifacts, f"desktops-{self.name}-{label}.png"))


def wait_state(window, state, present):
    d.poll(lambda: (state in d.window_states(window)) == present,
           what=f"the window to {'take' if present else 'leave'} {state}")


def header_button(program, names):
    head = program.by_id("headGame")
    button = d.find(head, lambda n: n.get_role_name() == "push button" and n.get_name() in names)
    p.expect(button is not None, f"the header bar has no button {names}")
    return button


def full_screen_and_back(session, program, main, what):
    before = session.drawn(main, "the main window")
    states = d.window_states(main) - {"FOCUSED"}
    d.press_key("F11", main, program.main_window())
    wait_state(main, "FULLSCREEN", True)
    width, height = d.screen_size()
    p.expect_equal(session.drawn(main, "the full-screen window"), (0, 0, width, height),
                   f"the window in full screen, {what}")
    session.shot(f"full-screen-{what}")
    d.press_key("F11", main, program.main_window())
    wait_state(main, "FULLSCREEN", False)
    p.expect_equal(session.drawn(main, "the window back from full screen"), before,
                   f"the window back from full screen, {what}")
    p.expect_equal(d.window_states(main) - {"FOCUSED"}, states, f"window states after full screen, {what}")


def case_full_screen_round_trip(session):
    """F11 twice returns the window to its place and size, and a maximised
    window to its maximised state."""
    program = session.program("full-screen")
    try:
        program.start()
        main = program.main_xid()
        full_screen_and_back(session, program, main, "windowed")
        windowed = session.drawn(main, "the main window")
        d.click(header_button(program, {"Maximize"}))
        wait_state(main, "MAXIMIZED_VERT", True)
        full_screen_and_back(session, program, main, "maximised")
        d.click(header_button(program, {"Restore", "Unmaximize", "Maximize"}))
        wait_state(main, "MAXIMIZED_VERT", False)
        p.expect_equal(session.drawn(main, "the restored window"), windowed, "the window restored")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def check_secondary(session, program, main, known, what):
    """The new window of the program stands wholly inside the work area and
    over the main window. Answers its X window."""
    window = p.other_xid(program, known)
    box = session.drawn(window, what)
    area = d.work_area()
    d.log(f"{what}: {box}, work area {area}")
    p.expect(inside(box, area), f"{what} at {box} lies beyond the work area {area}")
    p.expect(overlaps(box, session.drawn(main, "the main window")), f"{what} at {box} is not over the main window")
    session.shot(what.replace(" ", "-"))
    return window


def close_with_escape(program, window, ident):
    d.press_key("Escape", window)
    d.poll(lambda: program.showing_window(ident) is None, what=f"Escape to close {ident}")


def case_dialogs_on_screen(session):
    """Shortcuts, settings, about and editor windows, a file chooser and a
    question, each wholly on the screen over the main window."""
    program = session.program("dialogs")
    try:
        program.start()
        main = program.main_xid()
        known = {main}
        for entry, ident, what in [("menuShortcuts", "winShortcuts", "the shortcuts window"),
                                   ("menuSettings", "winSettings", "the settings window"),
                                   ("menuAbout", "abtdlg", "the about dialog")]:
            p.menu_entry(program, entry)
            d.poll(lambda: program.showing_window(ident), what=what)
            window = check_secondary(session, program, main, known, what)
            close_with_escape(program, window, ident)
        p.menu_entry(program, "menuEditor")
        editor = d.poll(lambda: program.showing_window("winEditor"), what="the editor")
        window = check_secondary(session, program, main, known, "the editor")
        known.add(window)
        # A file chooser of the editor, run modally: a real click.
        program.click_id("btnEditorImport", real=True)
        chooser = check_secondary(session, program, main, known, "the import file chooser")
        d.press_key("Escape", chooser)
        d.poll(lambda: chooser not in d.visible_windows(pid=program.pid), what="Escape to close the file chooser")
        close = d.find(editor, lambda n: n.get_role_name() == "push button" and n.get_name() == "Close")
        p.expect(close is not None, "the editor has no Close button")
        d.click(close)
        d.poll(lambda: program.showing_window("winEditor") is None, what="the editor to close")
        known.discard(window)

        p.start_classic_game(program, p.NAME_A, p.NAME_B)
        d.press_key("ctrl+q", main, program.main_window())
        alert = p.check_quit_dialog(program)
        check_secondary(session, program, main, known, "the quit question")
        program.answer_alert(alert, "Back")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_team_game_grows_in_place(session):
    """The window of a Team game grows where it stands, or moves only as far
    as it must to lie inside the work area; the cells keep their size where
    the work area has room for them."""
    program = session.program("team")
    try:
        f.write_home(program, 0, False)
        program.start()
        main = program.main_xid()
        before = session.drawn(main, "the main window")
        f.start_team_game(program)
        after = session.drawn(main, "the grown window")
        area = d.work_area()
        wanted = least_move((before[0], before[1], after[2], after[3]), area)
        d.log(f"before {before}, after {after}, work area {area}")
        p.expect(inside(after, area), f"the grown window at {after} lies beyond the work area {area}")
        p.expect_equal(after[:2], wanted, f"the grown window's place (it stood at {before[:2]})")
        check_cells_as_large_as_room_allows(program, after, area)
        session.shot("team")
        # At the edges of the work area, full screen and back leaves it there.
        full_screen_and_back(session, program, main, "team")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def check_cells_as_large_as_room_allows(program, window, area):
    """Cells below their own size leave no room for one pixel more: that
    would widen the board by a pixel a column and a gap a pixel each side,
    and heighten it likewise."""
    cell = d.extents(program.disks()[(1, 1)])[2]
    room = (area[2] - window[2], area[3] - window[3])
    d.log(f"cells of {cell} pixels, room left {room}")
    if cell < 120:
        p.expect(room[0] < 2 * d.COLUMNS or room[1] < 2 * d.ROWS,
                 f"cells of {cell} pixels with room for larger ones: {room} left")


CASES = [case_full_screen_round_trip, case_dialogs_on_screen, case_team_game_grows_in_place]


def start_desktop(artifacts, name, commands):
    """Starts the window manager and any panel; answers their processes once
    the window manager holds the screen and the work area is set."""
    processes = []
    with open(os.path.join(artifacts, f"desktops-{name}-wm.log"), "ab") as log:
        for command in commands:
            processes.append(subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log,
                                              stderr=subprocess.STDOUT))
            if len(processes) == 1:
                d.poll(lambda: "window id" in d.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                    check=False).stdout,
                       timeout=d.START_TIMEOUT, what=f"{command[0]} to manage the screen")
    if len(commands) > 1:
        width, height = d.screen_size()
        d.poll(lambda: d.work_area() != (0, 0, width, height), timeout=d.START_TIMEOUT,
               what="the panel to take its part of the screen")
    return processes


def run_inside(executable, artifacts, name, only):
    _, _, commands, composited = next(desktop for desktop in DESKTOPS if desktop[0] == name)
    processes = start_desktop(artifacts, name, commands)
    passed = failed = 0
    try:
        d.init_accessibility()
        session = Session(executable, artifacts, name, composited)
        for case in CASES:
            case_name = case.__name__[len("case_"):]
            if only and case_name not in only and name not in only:
                continue
            if d.run_case(f"{name} {case_name}", lambda: case(session)):
                passed += 1
            else:
                failed += 1
    finally:
        for process in reversed(processes):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    print(f"{passed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


CLOSING = re.compile(r"^(\d+) passed, (\d+) failed$")


def run_desktops(executable, artifacts, only):
    """One virtual display per desktop, each with a session bus and a runtime
    folder of its own, running this script inside it."""
    passed = failed = 0
    chosen = [desktop for desktop in DESKTOPS if desktop[0] in only] or DESKTOPS
    only = [name for name in only if name not in {desktop[0] for desktop in DESKTOPS}]
    for name, screen, _, _ in chosen:
        runtime = tempfile.mkdtemp(prefix="dravonel-desktops-")
        os.chmod(runtime, 0o700)
        env = dict(os.environ)
        for variable in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE",
                         "WAYLAND_DISPLAY", "XAUTHORITY", "GDK_BACKEND"):
            env.pop(variable, None)
        env["XDG_RUNTIME_DIR"] = runtime
        command = ["timeout", "-k", "10", "120", "xvfb-run", "-a", "-s",
                   f"-screen 0 {screen}x24 -noreset", "dbus-run-session", "--",
                   "/usr/bin/python3", os.path.abspath(__file__), executable, artifacts,
                   "--inside", name]
        if only:
            command += ["--only"] + only
        try:
            result = subprocess.run(command, env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        finally:
            shutil.rmtree(runtime, ignore_errors=True)
        counted = False
        for line in result.stdout.splitlines():
            match = CLOSING.match(line)
            if match:
                passed += int(match.group(1))
                failed += int(match.group(2))
                counted = True
                line = f"  {name}: {line}"
            print(line, flush=True)
        if result.returncode != 0 and not counted:
            d.log(f"the {name} desktop ended with {result.returncode} before its cases did")
            failed += 1
    print(f"{passed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


def main():
    args = d.suite_command_line(__doc__, lambda parser: parser.add_argument(
        "--inside", help="run the cases under this desktop in the current display"))
    if args is None:
        return 1
    executable, artifacts = args.program, args.artifacts
    if args.inside:
        return run_inside(executable, artifacts, args.inside, args.only)
    missing = [tool for tool in ("xvfb-run", "mutter", "xfwm4", "xfce4-panel", "xprop", "xwininfo")
               if not shutil.which(tool)]
    if missing:
        print(f"skipped, needs {', '.join(missing)}")
        return SKIPPED
    return run_desktops(executable, artifacts, args.only)


if __name__ == "__main__":
    sys.exit(main())
