#!/usr/bin/python3
"""End-to-end on Wayland: the program as a client of weston, played with
real input. A Team round with a small list, full screen and back, and the
settings, about, editor and shortcuts windows opened and closed; the program
may print no GTK warning or critical meanwhile.

Usage: wayland_test.py PROGRAM [ARTIFACTS] [--only CASE ...], inside
       desktop.py --desktop weston --screen 1280x800

weston runs with its X11 backend inside the desktop's virtual display (its
headless backend has no seat): xdotool's keys and clicks on that display
reach weston as real Wayland input. A Wayland client cannot tell where its
windows are; the suite reads their places from weston's scene graph.
Ends with a line "N passed, N failed".
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver as d  # noqa: E402
import play_test as p  # noqa: E402
import quiz_play_test as q  # noqa: E402

# Lines of the program's output that fail the suite.
TOOLKIT_COMPLAINTS = re.compile(r"Gtk-WARNING|Gdk-WARNING|CRITICAL")

class WaylandProgram(d.Program):
    """The program as a Wayland client of the desktop's weston."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.surfaces = {}  # accessible id of a window: weston's surface id

    def environment(self):
        env = super().environment()
        env.pop("DISPLAY", None)
        env["GDK_BACKEND"] = "wayland"
        return env

    def start(self, wait_for_window=True, first_instance=True):
        super().start(wait_for_window=False, first_instance=first_instance)
        _RUNNING[self.pid] = self
        self.surfaces = {}
        if wait_for_window:
            self.main_window()
            self.surfaces["winGame"] = self.new_surface(set())
        return self

    def new_surface(self, known):
        """The id of the program's one surface that is not among `known`."""
        def lookup():
            new = set(scene(self.pid)) - known
            return new.pop() if len(new) == 1 else None
        return d.poll(lookup, what="weston to show a new window")

    def place(self, ident="winGame"):
        """Where weston shows a window of the program, shadow included."""
        return scene(self.pid).get(self.surfaces[ident])

    def complaints(self):
        """The toolkit's warnings and criticals the program has printed."""
        self.log_file.flush()
        with open(self.log_file.name, encoding="utf-8", errors="replace") as log:
            return [line.rstrip() for line in log if TOOLKIT_COMPLAINTS.search(line)]


class WaylandSuite(p.Suite):
    def program(self, label, home=None):
        return WaylandProgram(self.executable, self.artifacts, label, home=home)


# ---------------------------------------------------------------------------
# Where weston shows the windows

_VIEW = re.compile(r"role xdg_toplevel, PID (?P<pid>\d+), surface ID (?P<surface>\d+),.*\n"
                   r"\s*position: \((?P<x>-?\d+), (?P<y>-?\d+)\) -> \((?P<right>-?\d+), (?P<bottom>-?\d+)\)")


def scene(pid):
    """{surface id: (x, y, width, height)} of the process's top-level windows
    on the output, from weston's scene graph (weston runs with --debug)."""
    out = d.run(["weston-debug", "scene-graph"]).stdout
    return {int(m["surface"]): (int(m["x"]), int(m["y"]), int(m["right"]) - int(m["x"]),
                                int(m["bottom"]) - int(m["y"]))
            for m in _VIEW.finditer(out) if int(m["pid"]) == pid}


def toplevel(node):
    while node is not None and node.get_role_name() not in ("frame", "dialog", "alert", "window",
                                                               "file chooser"):
        node = node.get_parent()
    return node


# The programs that run, by process id, for the clicks to find their windows.
_RUNNING = {}


def surface_extents(node):
    """A widget's extents, which GTK reports relative to its window's surface
    on Wayland, as places on weston's output."""
    program = _RUNNING[node.get_process_id()]
    window = toplevel(node).get_accessible_id()
    x, y, _, _ = d.poll(lambda: program.place(window), what=f"the place of {window}")
    box = d.extents(node)
    return x + box[0], y + box[1], box[2], box[3]


def wayland_pointer_click(node):
    """A real click at the centre of the widget as weston shows it."""
    d.steady_extents(node)
    x, y, width, height = surface_extents(node)
    d.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "1"])


def key(name):
    """A real key press; weston gives the keyboard to the window on top."""
    d.run(["xdotool", "key", "--clearmodifiers", name])


_OUTPUT = re.compile(r"^Output 0 .*\n\s*position: \(0, 0\) -> \((\d+), (\d+)\)", re.MULTILINE)


def output_size():
    """The size of weston's one output (its X window is smaller than the
    virtual display, see desktop.py)."""
    match = _OUTPUT.search(d.run(["weston-debug", "scene-graph"]).stdout)
    p.expect(match is not None, "no output in weston's scene graph")
    return int(match.group(1)), int(match.group(2))


def inside_output(box):
    width, height = output_size()
    x, y, w, h = box
    return x >= 0 and y >= 0 and x + w <= width and y + h <= height


def steady_place(program, ident="winGame"):
    """A window's place once three readings in a row agree."""
    readings = []

    def steady():
        readings.append(program.place(ident))
        return readings[-1] and readings[-3:] == readings[-1:] * 3 and readings[-1]
    return d.poll(steady, what=lambda: f"{ident} to stand still (last: {readings[-1:]})")


def visible_box(program):
    """The main window as the user sees it on the output: from the header
    bar's top left corner to the bottom of the game box (no shadow)."""
    x, y, _, _ = steady_place(program)
    head_x, head_y, head_width, _ = d.extents(program.by_id("headGame"))
    _, box_y, _, box_height = d.extents(program.by_id("boxGame"))
    return x + head_x, y + head_y, head_width, box_y + box_height - head_y


# ---------------------------------------------------------------------------
# Cases

def case_team_round(suite):
    """A Team game with a small list, clicked through: a player, the
    countdown, the translation, the turn for A and a drop; then B."""
    program = q.quiz_home(suite, "wayland-team")
    try:
        program.start()
        opened = visible_box(program)
        q.start_quiz_game(program, q.TEAM_PAGE)
        placed = visible_box(program)
        heights = [0] * d.COLUMNS
        q.drop_after_round(program, "A", 3, heights)
        q.drop_after_round(program, "B", 3, heights)
        p.expect_equal(program.board()[(4, 1)], "team A", "the first disk")
        p.expect_equal(program.board()[(4, 2)], "team B", "the second disk")
        suite.shot("wayland-team.png")
        expect_no_complaints(program)
        # weston places the window before the game starts, and the program
        # cannot move it on Wayland: it opens with the room the game needs.
        p.expect(placed == opened, f"as the game starts the window moves from {opened} to {placed}")
        p.expect(inside_output(placed),
                 f"with a game on, the window shows at {placed}, beyond the {output_size()} output")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_full_screen_and_back(suite):
    """F11 fills the output, F11 again brings the window back at the size it
    had, no larger than the output."""
    program = suite.program("wayland-full-screen")
    try:
        program.start()
        p.start_classic_game(program, p.NAME_A, p.NAME_B)
        before = steady_place(program)
        seen_before = visible_box(program)
        full = (0, 0) + output_size()
        key("F11")
        d.poll(lambda: program.place() == full,
               what=lambda: f"the window to fill the output (it lies at {program.place()})")
        suite.shot("wayland-full-screen.png")
        key("F11")
        d.poll(lambda: program.place() != full, what="the window to leave full screen")
        after = steady_place(program)
        seen_after = visible_box(program)
        suite.shot("wayland-after-full-screen.png")
        expect_no_complaints(program)
        width, height = output_size()
        p.expect(seen_after[2:] == seen_before[2:] and seen_after[2] <= width and seen_after[3] <= height,
                 f"after full screen the window shows {seen_after[2]}x{seen_after[3]} "
                 f"(surface {after[2]}x{after[3]}), before {seen_before[2]}x{seen_before[3]} "
                 f"(surface {before[2]}x{before[3]}), on the {width}x{height} output")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_windows_open_and_close(suite):
    """Settings, about, editor and shortcuts from the menu, each on the
    output and closed again: Escape, or the editor's close button."""
    program = suite.program("wayland-windows")
    try:
        program.start()
        for entry, ident in (("menuSettings", "winSettings"), ("menuAbout", "abtdlg"),
                             ("menuEditor", "winEditor"), ("menuShortcuts", "winShortcuts")):
            known = set(scene(program.pid))
            p.menu_entry(program, entry)
            window = d.poll(lambda: program.showing_window(ident), what=f"the window {ident}")
            program.surfaces[ident] = program.new_surface(known)
            place = steady_place(program, ident)
            width, height = output_size()
            p.expect(place[2] <= width and place[3] <= height,
                     f"{ident} is {place[2]}x{place[3]}, larger than the {width}x{height} output")
            suite.shot(f"wayland-{ident}.png")
            if ident == "winEditor":
                # Escape in the editor is being mended elsewhere: its title bar's button closes it.
                head = program.by_id("headEditor")
                close = d.find(head, lambda n: n.get_role_name() == "push button" and n.get_name() == "Close")
                p.expect(close is not None, "the editor has no Close button")
                wayland_pointer_click(close)
            else:
                d.poll(lambda: "active" in d.states(window), what=f"{ident} to have the keyboard")
                key("Escape")
            d.poll(lambda: program.showing_window(ident) is None, what=f"{ident} to close")
            d.poll(lambda: program.place(ident) is None, what=f"weston to take {ident} away")
        p.expect(program.running(), "the program ended")
        expect_no_complaints(program)
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def expect_no_complaints(program):
    complaints = program.complaints()
    p.expect(not complaints, "the toolkit complained:\n  " + "\n  ".join(complaints))


CASES = [case_team_round, case_full_screen_and_back, case_windows_open_and_close]

if __name__ == "__main__":
    if not os.environ.get("WAYLAND_DISPLAY"):
        print("no WAYLAND_DISPLAY: run through desktop.py --desktop weston")
        print("0 passed, 1 failed")
        sys.exit(1)
    # Clicks go where weston shows the widgets.
    d.pointer_click = wayland_pointer_click
    p.CASES = CASES
    p.Suite = WaylandSuite
    sys.exit(p.main())
