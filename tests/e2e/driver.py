"""Drives the real Dravonel program through the accessibility tree.

The program runs with a temporary HOME of its own; its widgets are found on
the AT-SPI desktop by accessible id, role and name, pressed through their
"click" action, filled through EditableText, and read through Text. Real keys
and screenshots go through xdotool and ImageMagick. Every wait is a bounded
poll in 50 ms steps.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

APP_ID = "org.example.Dravonel"
STEP = 0.05
COLUMNS = 7
ROWS = 6

# Seconds; generous, since the machine may be busy with other work.
START_TIMEOUT = 30.0
UI_TIMEOUT = 10.0
EXIT_TIMEOUT = 15.0

_START = time.monotonic()


def log(message):
    print(f"[{time.monotonic() - _START:7.2f}] {message}", flush=True)


class WaitTimeout(AssertionError):
    pass


def poll(predicate, timeout=UI_TIMEOUT, what="condition"):
    """Calls predicate every 50 ms until it answers something true, and
    returns that answer; raises WaitTimeout after `timeout` seconds. Errors
    of the accessibility bus count as a false answer. `what` names the
    awaited condition: a text, or a function giving it at the time out."""
    started = time.monotonic()
    deadline = started + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                if time.monotonic() - started > 2.0:
                    name = what() if callable(what) else what
                    log(f"slow: {time.monotonic() - started:.1f} s for {name}")
                return value
        except (GLib.Error, RuntimeError, AttributeError, TypeError) as error:
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            name = what() if callable(what) else what
            raise WaitTimeout(f"timed out after {timeout:.0f} s waiting for {name}{detail}")
        time.sleep(STEP)


# Program faults a case has met and noted, that nobody mends yet.
_faults = []
STRICT = os.environ.get("DRAVONEL_E2E_STRICT") == "1"


def found_fault(message):
    """Notes a program fault that is not mended yet; the case goes on and
    passes, unless DRAVONEL_E2E_STRICT=1."""
    _faults.append(message)


def run_cases(cases):
    """Runs a suite's cases, (name, action) pairs, in turn; prints how many
    passed and failed and answers the suite's exit status."""
    results = [run_case(name, action) for name, action in cases]
    passed = results.count(True)
    print(f"{passed} passed, {len(results) - passed} failed", flush=True)
    return 0 if passed == len(results) else 1


def run_case(name, action):
    """Runs one case of a suite and reports it; answers whether it passed.
    A failure is printed with its trace and the suite goes on."""
    log(f"--- {name}")
    _faults.clear()
    try:
        action()
    except Exception:  # noqa: BLE001 - every failure is reported, then the next case runs
        log(f"FAIL {name}")
        traceback.print_exc(file=sys.stdout)
        return False
    for message in _faults:
        log(f"KNOWN FAULT, not mended yet: {message}")
    if STRICT and _faults:
        log(f"FAIL {name}: DRAVONEL_E2E_STRICT=1 fails on known faults")
        return False
    log(f"ok   {name}")
    return True



def suite_command_line(doc, add_options=lambda parser: None):
    """The command line of every suite: PROGRAM [ARTIFACTS] [--only CASE ...]
    and the suite's own options. Answers the parsed arguments, with the
    program's and the artifacts' full paths (the folder made), or None when
    PROGRAM is no program, which has been reported as a failure."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("artifacts", nargs="?")
    parser.add_argument("--only", nargs="*", default=[], help="names of cases to run")
    add_options(parser)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    args.artifacts = os.path.abspath(args.artifacts or os.path.join(
        os.path.dirname(os.path.dirname(args.program)), "e2e-artifacts"))
    os.makedirs(args.artifacts, exist_ok=True)
    if not os.access(args.program, os.X_OK):
        print(f"not a program: {args.program}")
        print("0 passed, 1 failed")
        return None
    return args

def run(command, timeout=20.0, check=True):
    """Runs a helper tool (xdotool, import) with a bound on its run time;
    subprocess.run ends the tool when the time is up."""
    try:
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                stdin=subprocess.DEVNULL, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        if check:
            raise AssertionError(f"{' '.join(command)} took more than {timeout:.0f} s")
        log(f"{' '.join(command)} took more than {timeout:.0f} s")
        return subprocess.CompletedProcess(command, None, "", "")
    if check and result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({result.returncode}): "
                             f"{result.stderr.strip()}")
    return result


# ---------------------------------------------------------------------------
# Accessibility tree

def init_accessibility():
    """Starts the accessibility bus of this session (it starts on demand) and
    sets the method timeouts of the client library."""
    Atspi.set_timeout(8000, 30000)
    poll(lambda: Atspi.get_desktop(0) is not None and
         Atspi.get_desktop(0).get_child_count() >= 0,
         timeout=START_TIMEOUT, what="the accessibility desktop")


def states(node):
    return {state.value_nick for state in node.get_state_set().get_states()}


def is_showing(node):
    return "showing" in states(node)


def is_sensitive(node):
    return "sensitive" in states(node)


def children(node):
    count = node.get_child_count()
    result = []
    for index in range(count):
        child = node.get_child_at_index(index)
        if child is not None:
            result.append(child)
    return result


# Roles whose children are cells of data, never identified widgets.
_LEAF_ROLES = {"table", "tree table", "tree", "list", "menu", "combo box"}


def walk(root, descend_into=lambda node: True):
    """All nodes under root (root included), depth first."""
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        if node.get_role_name() in _LEAF_ROLES or not descend_into(node):
            continue
        stack.extend(reversed(children(node)))


def find_all(root, predicate):
    return [node for node in walk(root) if predicate(node)]


def find(root, predicate):
    for node in walk(root):
        if predicate(node):
            return node
    return None


def interfaces(node):
    return set(node.get_interfaces())


def text_of(node):
    """The text of a label or entry (Text interface), else its name."""
    if "Text" in interfaces(node):
        return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
    return node.get_name()


def action_names(node):
    if "Action" not in interfaces(node):
        return []
    return [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]


def click(node, real=False):
    """Presses a button through its "click" action, as a screen reader does,
    or with a real pointer click when `real` is set.

    The program answers the accessibility bus from its main loop, and runs
    the action inside that answer. A button whose handler runs a modal
    dialog (Gtk::Dialog::run) would keep the bus blocked until the dialog
    closes, so such buttons get a real pointer click instead."""
    if real:
        pointer_click(node)
        return
    names = action_names(node)
    for wanted in ("click", "press", "activate"):
        if wanted in names:
            Atspi.Action.do_action(node, names.index(wanted))
            return
    raise AssertionError(f"{describe(node)} has no click action (actions: {names})")


def set_text(node, text):
    if "EditableText" not in interfaces(node):
        raise AssertionError(f"{describe(node)} is not editable")
    Atspi.EditableText.set_text_contents(node, text)


def select_child(node, index):
    if "Selection" not in interfaces(node):
        return False
    return Atspi.Selection.select_child(node, index)


def extents(node):
    box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def describe(node):
    try:
        return (f"<{node.get_role_name()} id={node.get_accessible_id()!r} "
                f"name={node.get_name()!r}>")
    except GLib.Error:
        return "<gone>"


# ---------------------------------------------------------------------------
# Real input and screenshots

def steady_extents(node, timeout=UI_TIMEOUT):
    """The screen extents of a widget once it lies on the screen and they
    stop changing (popovers slide in while they open, and report no place
    before they are drawn), read three times 50 ms apart."""
    screen_width, screen_height = screen_size()
    readings = []

    def steady():
        box = extents(node)
        x, y, width, height = box
        readings.append(box)
        on_screen = (width > 0 and height > 0 and 0 <= x + width // 2 < screen_width and
                     0 <= y + height // 2 < screen_height)
        return on_screen and len(readings) >= 3 and readings[-3] == readings[-2] == box and box
    return poll(steady, timeout=timeout,
                what=lambda: f"{describe(node)} to stand still on the screen "
                             f"(last extents: {readings[-1:]})")


def check_title_bar_on_screen(head, window_name):
    """A window's title bar, by which the user moves it, lies on the screen."""
    x, y, width, height = poll(lambda: (lambda box: box[2] > 0 and box)(extents(head)),
                               what=f"the title bar of {window_name} to show")
    screen_width, screen_height = screen_size()
    if x < 0 or y < 0 or x + width > screen_width or y + height > screen_height:
        raise AssertionError(f"{window_name} opens with its title bar at {x},{y} ({width}x{height}), "
                    f"beyond the {screen_width}x{screen_height} screen")


def pointer_click(node):
    """A real left click at the centre of the widget."""
    x, y, width, height = steady_extents(node)
    run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
         "click", "1"])


def visible_windows(pid=None, name=None):
    command = ["xdotool", "search", "--onlyvisible"]
    if pid is not None:
        command += ["--pid", str(pid)]
    if name is not None:
        command += ["--name", name]
    result = run(command, check=False)
    return [int(line) for line in result.stdout.split()]


def window_geometry(window):
    out = run(["xdotool", "getwindowgeometry", "--shell", str(window)]).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


_screen = []


def screen_size():
    if not _screen:
        out = run(["xdotool", "getdisplaygeometry"]).stdout.split()
        _screen.extend([int(out[0]), int(out[1])])
    return tuple(_screen)


def press_key(key, window=None, node=None):
    """A real key press. With `window` (an X window id) the pointer moves
    into it first (without a window manager the keyboard focus follows the
    pointer) and the window gets the focus; with `node`, its accessible
    counterpart, the press waits until the window reports itself active."""
    if window is not None:
        x, y, width, height = window_geometry(window)
        run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2)])
        run(["xdotool", "windowfocus", str(window)], check=False)
        if node is not None:
            try:
                poll(lambda: "active" in states(node), timeout=5,
                     what=f"{describe(node)} to be active")
            except WaitTimeout as error:
                log(f"note: {error}; pressing {key} anyway")
    run(["xdotool", "key", "--clearmodifiers", key])


def screenshot(path, window=None):
    """Saves the window (an X window id) or the whole screen as a PNG."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    target = "root" if window is None else str(window)
    run(["import", "-window", target, path], timeout=30.0)
    if not os.path.getsize(path):
        raise AssertionError(f"empty screenshot {path}")
    log(f"screenshot {path}")
    return path


# ---------------------------------------------------------------------------
# Session bus

def bus_name_has_owner(name=APP_ID):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "NameHasOwner",
                          GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                          Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


# ---------------------------------------------------------------------------
# The program

class Program:
    """One running instance of the program with its own HOME."""

    def __init__(self, executable, artifacts, label, home=None):
        self.executable = executable
        self.artifacts = artifacts
        self.label = label
        self.own_home = home is None
        self.home = home or tempfile.mkdtemp(prefix=f"dravonel-e2e-{label}-")
        self.process = None
        self.log_file = None
        self._app = None
        self._ids = {}
        self._disks = None
        self.off_screen = None  # the main window's first geometry when off the screen
        self.language = None  # the LANGUAGE of the program's texts, when not the suite's

    # -- life cycle --------------------------------------------------------

    def environment(self):
        env = dict(os.environ)
        env.pop("NO_AT_BRIDGE", None)  # would hide the program from AT-SPI
        env["HOME"] = self.home
        env["XDG_CONFIG_HOME"] = os.path.join(self.home, ".config")
        env["XDG_DATA_HOME"] = os.path.join(self.home, ".local", "share")
        env["XDG_CACHE_HOME"] = os.path.join(self.home, ".cache")
        env.setdefault("GSETTINGS_BACKEND", "memory")
        env.setdefault("LANGUAGE", "en")
        if self.language:
            env["LANGUAGE"] = self.language
        env.setdefault("LC_ALL", "C.UTF-8")
        # A build with the address sanitizer would report GTK's one-time
        # allocations at exit and change the exit status.
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        env.pop("GTK_A11Y", None)  # "none" would switch accessibility off
        return env

    def start(self, wait_for_window=True, first_instance=True):
        if first_instance:
            # A program left from an earlier case would take this start over.
            poll(lambda: not bus_name_has_owner(), timeout=EXIT_TIMEOUT,
                 what=f"{APP_ID} to be free on the session bus")
        # A new process: nodes found in an earlier one are gone.
        self._app = None
        self._ids = {}
        os.makedirs(self.artifacts, exist_ok=True)
        self.log_file = open(os.path.join(self.artifacts, f"{self.label}.log"), "ab")
        self.process = subprocess.Popen([self.executable], env=self.environment(),
                                        stdin=subprocess.DEVNULL, stdout=self.log_file,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        log(f"{self.label}: started pid {self.process.pid}")
        if wait_for_window:
            self.main_window()
            self.bring_onto_screen()
        return self

    def main_xid(self):
        """The X window of the main window: the one visible window of the
        process titled Dravonel."""
        def lookup():
            mine = set(visible_windows(pid=self.pid))
            named = [w for w in visible_windows(name="^Dravonel$") if w in mine]
            return named[0] if len(named) == 1 else None
        return poll(lookup, what="the main X window")

    def bring_onto_screen(self):
        """Moves the main window to the top left corner when part of it lies
        beyond the screen, as a user would drag it, so that pointer clicks
        and screenshots reach all of it. Returns the geometry it had."""
        window = self.main_xid()
        geometry = poll(lambda: (lambda g: g if g[2] > 1 and g[3] > 1 else None)(
            window_geometry(window)), what="the main window's size")
        screen_width, screen_height = screen_size()
        # What shows of the window: a compositor leaves GTK's shadow border clear.
        x, y, width, height = drawn_rectangle(window, os.environ.get("DRAVONEL_E2E_DESKTOP") == "mutter")
        if x < 0 or y < 0 or x + width > screen_width or y + height > screen_height:
            self.off_screen = geometry
            log(f"note: the main window lies at {x},{y} with size {width}x{height}, beyond "
                f"the {screen_width}x{screen_height} screen; moving it to 0,0")
            run(["xdotool", "windowmove", str(window), "0", "0"])
            poll(lambda: window_geometry(window)[:2] == (0, 0), what="the window to move")
            poll(lambda: extents(self.main_window())[:2] == (0, 0),
                 what="the accessible extents to follow the move")
        return geometry

    def save_failure_screen(self):
        """Saves the screen as it is when a case fails, before the end."""
        try:
            screenshot(os.path.join(self.artifacts, f"failure-{self.label}.png"))
        except Exception as problem:  # noqa: BLE001 - the failure itself matters more
            log(f"no failure screenshot: {problem}")

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.label}: pid {self.pid} still runs after {timeout:.0f} s")

    def stop(self):
        """Ends the process and anything it started, then frees the files."""
        if self.process is not None:
            if self.process.poll() is None:
                self._signal_group(signal.SIGTERM)
                try:
                    self.process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    self._signal_group(signal.SIGKILL)
                    self.process.wait(timeout=10)
            # Children the program may have left in its process group.
            self._signal_group(signal.SIGKILL)
            log(f"{self.label}: pid {self.pid} ended with {self.process.returncode}")
        if self.log_file is not None:
            self.log_file.close()
            self.log_file = None
        if self.own_home:
            shutil.rmtree(self.home, ignore_errors=True)

    def _signal_group(self, number):
        try:
            os.killpg(self.process.pid, number)
        except (ProcessLookupError, PermissionError):
            pass

    # -- files -------------------------------------------------------------

    def config_path(self, name):
        return os.path.join(self.home, ".config", "dravonel", name)

    def read_config(self, name):
        with open(self.config_path(name), encoding="utf-8") as f:
            return f.read()

    # -- tree --------------------------------------------------------------

    def app(self, timeout=START_TIMEOUT):
        """The program's application node on the desktop, found by its pid."""
        if self._app is not None:
            return self._app

        def lookup():
            if not self.running():
                raise AssertionError(f"{self.label}: the program ended with "
                                     f"{self.process.returncode} before it appeared")
            desktop = Atspi.get_desktop(0)
            for node in children(desktop):
                if node.get_process_id() == self.pid:
                    return node
            return None

        self._app = poll(lookup, timeout=timeout, what=f"pid {self.pid} on the desktop")
        return self._app

    def app_nodes(self):
        """All application nodes of this process (there should be one)."""
        return [node for node in children(Atspi.get_desktop(0))
                if node.get_process_id() == self.pid]

    def windows(self):
        return children(self.app())

    def main_window(self, timeout=START_TIMEOUT):
        return poll(lambda: self.showing_window("winGame"), timeout=timeout,
                    what="the main window")

    def showing_window(self, ident):
        for window in self.windows():
            if window.get_accessible_id() == ident and is_showing(window):
                return window
        return None

    def by_id(self, ident):
        """The widget with this accessible id (cached; ids of the main form
        are unique and its widgets live as long as the program)."""
        node = self._ids.get(ident)
        if node is not None:
            try:
                if node.get_accessible_id() == ident:
                    return node
            except GLib.Error:
                pass
        node = find(self.app(), lambda n: n.get_accessible_id() == ident)
        if node is None:
            raise AssertionError(f"no widget with accessible id {ident!r}")
        self._ids[ident] = node
        return node

    def wait_showing(self, ident, timeout=UI_TIMEOUT):
        return poll(lambda: is_showing(self.by_id(ident)) and self.by_id(ident),
                    timeout=timeout, what=f"{ident} to show")

    def wait_hidden(self, ident, timeout=UI_TIMEOUT):
        return poll(lambda: not is_showing(self.by_id(ident)), timeout=timeout,
                    what=f"{ident} to hide")

    def click_id(self, ident, real=False, timeout=UI_TIMEOUT):
        """Clicks a widget once it shows and is sensitive (see click)."""
        node = poll(lambda: (lambda n: is_showing(n) and is_sensitive(n) and n)(self.by_id(ident)),
                    timeout=timeout, what=f"{ident} to be clickable")
        click(node, real)
        return node

    # -- dialogs -----------------------------------------------------------

    def alerts(self):
        """Showing message dialogs of the program."""
        return [w for w in self.windows() if w.get_role_name() == "alert" and is_showing(w)]

    def wait_alert(self, message, timeout=UI_TIMEOUT):
        def lookup():
            for alert in self.alerts():
                if find(alert, lambda n: n.get_role_name() == "label" and
                        text_of(n) == message):
                    return alert
            return None
        return poll(lookup, timeout=timeout, what=f"a message dialog {message!r}")

    @staticmethod
    def dialog_button(alert, label):
        """The button of a message dialog with this label (mnemonics aside)."""
        button = find(alert, lambda n: n.get_role_name() == "push button" and
                      n.get_name().replace("_", "") == label)
        if button is None:
            names = [n.get_name() for n in find_all(alert, lambda n: n.get_role_name() ==
                                                    "push button")]
            raise AssertionError(f"no button {label!r} in the dialog (buttons: {names})")
        return button

    def answer_alert(self, alert, label):
        """Presses a button of a dialog that leaves the program running."""
        click(self.dialog_button(alert, label))
        poll(lambda: not is_showing(alert) or not self.alerts(), what="the dialog to close")

    # -- victory window ----------------------------------------------------

    def victory_window(self, timeout=UI_TIMEOUT):
        return poll(lambda: self.showing_window("winVictory"), timeout=timeout,
                    what="the victory window")

    def wait_victory_hidden(self, how, timeout=UI_TIMEOUT):
        poll(lambda: self.showing_window("winVictory") is None, timeout=timeout,
             what=f"{how} to hide the victory window")

    def victory_texts(self, window):
        """(title, top line, bottom line) of a victory window."""
        def label(ident):
            node = find(window, lambda n: n.get_accessible_id() == ident)
            return text_of(node)
        head = find(window, lambda n: n.get_accessible_id() == "headVictory")
        titles = [text_of(n) for n in find_all(head, lambda n: n.get_role_name() == "label"
                                               and is_showing(n))]
        return [t for t in titles if t], label("lblVictoryTop"), label("lblVictoryBottom")

    # -- board -------------------------------------------------------------

    _DISK_NAME = re.compile(r"^Column (\d), row (\d), (.*)$")

    def disks(self):
        """{(column, row): node} of the 42 board cells, both from 1, row 1 at
        the bottom, read from the accessible names of the cells."""
        if self._disks is None:
            grid = self.by_id("gridGameGrid")
            found = {}
            for node in children(grid):
                match = self._DISK_NAME.match(node.get_name())
                if match:
                    found[(int(match.group(1)), int(match.group(2)))] = node
            self._disks = found
        return self._disks

    def board(self):
        """{(column, row): owner text} as the cells name themselves."""
        return {cell: self._DISK_NAME.match(node.get_name()).group(3)
                for cell, node in self.disks().items()}


# ---------------------------------------------------------------------------
# Four in a row, worked out here to check the move lists before playing them

def simulate(columns):
    """Plays a list of columns (0-based, team A first). Returns a list of
    (column, row, team, won_line) per drop, rows from 0 at the bottom;
    won_line is None or the name of the line that made four."""
    heights = [0] * COLUMNS
    cells = {}
    result = []
    for index, column in enumerate(columns):
        team = "A" if index % 2 == 0 else "B"
        row = heights[column]
        if row >= ROWS:
            raise ValueError(f"drop {index + 1}: column {column} is full")
        heights[column] += 1
        cells[(column, row)] = team
        won = None
        for name, (dx, dy) in (("row", (1, 0)), ("column", (0, 1)),
                               ("rising diagonal", (1, 1)), ("falling diagonal", (1, -1))):
            count = 1
            for sign in (1, -1):
                x, y = column + sign * dx, row + sign * dy
                while cells.get((x, y)) == team:
                    count += 1
                    x, y = x + sign * dx, y + sign * dy
            if count >= 4:
                won = name
                break
        result.append((column, row, team, won))
    return result


# ---------------------------------------------------------------------------
# Windows under a real window manager: what they draw on the screen

def x_cardinals(window, name):
    """The numbers of a CARDINAL property of an X window (the root window
    for None), or None when it is not set."""
    target = ["-root"] if window is None else ["-id", str(window)]
    out = run(["xprop"] + target + [name], check=False).stdout
    if "=" not in out:
        return None
    return [int(value) for value in out.split("=", 1)[1].replace(",", " ").split()]


def x_window_rectangle(window):
    """The X window's own rectangle on the screen, as xwininfo gives it."""
    out = run(["xwininfo", "-id", str(window)]).stdout
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def drawn_rectangle(window, composited):
    """What a window draws on the screen: its X window with the window
    manager's frame around it, less the shadow that GTK leaves transparent
    around a window it decorates itself. Without a compositor GTK draws a
    solid frame in that border instead, which counts."""
    x, y, width, height = x_window_rectangle(window)
    frame = x_cardinals(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
    x, y = x - frame[0], y - frame[2]
    width, height = width + frame[0] + frame[1], height + frame[2] + frame[3]
    shadow = x_cardinals(window, "_GTK_FRAME_EXTENTS") if composited else None
    if shadow:
        left, right, top, bottom = shadow
        x, y, width, height = x + left, y + top, width - left - right, height - top - bottom
    return x, y, width, height


def work_area():
    """The desktop's work area (x, y, width, height), or the screen."""
    area = x_cardinals(None, "_NET_WORKAREA")
    return tuple(area[:4]) if area else (0, 0) + screen_size()


def window_states(window):
    """The window manager's _NET_WM_STATE names of a window, without the prefix."""
    out = run(["xprop", "-id", str(window), "_NET_WM_STATE"], check=False).stdout
    if "=" not in out:
        return set()
    return {name.strip().replace("_NET_WM_STATE_", "") for name in out.split("=", 1)[1].split(",")
            if name.strip()}


def steady(read, what):
    """A reading once three in a row, 100 ms apart, agree."""
    readings = []

    def agreed():
        readings.append(read())
        time.sleep(0.1)
        return len(readings) >= 3 and readings[-3] == readings[-2] == readings[-1] and readings[-1]
    return poll(agreed, what=lambda: f"{what} (last readings {readings[-3:]})")
