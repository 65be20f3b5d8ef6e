#!/usr/bin/python3
"""End-to-end: the settings window, the about dialog and the manual, used on
the built program through the accessibility tree.

Usage: settings_test.py PROGRAM [ARTIFACTS] [--only CASE ...]

Ends with a line "N passed, N failed".
"""

import os
import stat
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver as d  # noqa: E402
import play_test as p  # noqa: E402

from gi.repository import Atspi  # noqa: E402


def settings_window(program):
    return d.poll(lambda: program.showing_window("winSettings"), what="the settings window")


def key_on(program, node, key):
    """A real key press into the program's window that stands over the main
    window (settings, about), given its accessible node."""
    window = p.other_xid(program, [program.main_xid()])
    d.press_key(key, window=window, node=node)


def focus(program, node):
    """Gives the keyboard to the window over the main window: the pointer
    moves into it (without a window manager the focus follows it)."""
    window = p.other_xid(program, [program.main_xid()])
    x, y, width, height = d.window_geometry(window)
    d.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2)])
    d.run(["xdotool", "windowfocus", str(window)], check=False)
    try:
        d.poll(lambda: "active" in d.states(node), timeout=5, what=f"{d.describe(node)} to be active")
    except d.WaitTimeout as error:
        d.log(f"note: {error}")


def arrow_of(button):
    """The text on a drop button (its accessible name says what it does)."""
    label = d.find(button, lambda n: n.get_role_name() == "label")
    if label is not None:
        return d.text_of(label)
    return d.text_of(button) if "Text" in d.interfaces(button) else None


def child(window, ident):
    node = d.find(window, lambda n: n.get_accessible_id() == ident)
    p.expect(node is not None, f"no {ident} in the window")
    return node


def toggle(node):
    """Flips a switch through its first action, as a screen reader does."""
    p.expect("Action" in d.interfaces(node), f"{d.describe(node)} has no action")
    Atspi.Action.do_action(node, 0)


def title_brightness(path):
    """The mean grey of the top of a window's picture: its title bar, which
    the theme colours and no other window covers."""
    out = d.run(["convert", path, "-crop", "100000x30+0+0", "+repage", "-colorspace", "gray",
                 "-format", "%[fx:mean]", "info:"]).stdout
    return float(out)


def config_values(program):
    values = {}
    for line in program.read_config("config.ini").splitlines():
        if " = " in line:
            key, value = line.split(" = ", 1)
            values[key] = value
    return values


def wait_config(program, wanted):
    def written():
        values = config_values(program)
        return all(values.get(key) == value for key, value in wanted.items())
    d.poll(written, what=lambda: f"config.ini to hold {wanted} (it holds {config_values(program)})")


def arrows_below(program):
    """True when every drop button stands below the board and points up."""
    bottom_cell = program.disks()[(1, 1)]
    _, cell_y, _, cell_height = d.extents(bottom_cell)
    for button in p.position_buttons(program):
        _, y, _, _ = d.extents(button)
        if y < cell_y + cell_height or arrow_of(button) not in ("▲", None):
            return False
    return True


def case_settings_apply_at_once_and_persist(suite):
    program = suite.program("settings")
    again = None
    try:
        program.start()
        p.start_classic_game(program, "Owls", "Foxes")
        light = title_brightness(suite.shot("settings-before.png", program.main_xid()))

        p.menu_entry(program, "menuSettings")
        window = settings_window(program)
        d.click(child(window, "btnArrowBottom"))
        spin = child(window, "spnbtnTimerLength")
        Atspi.Value.set_current_value(spin, 3)
        d.click(child(window, "btnSelectionTarget"))
        toggle(child(window, "swtDarkTheme"))

        # At once, on the running main window, before anything is saved.
        d.poll(lambda: arrows_below(program), what="the drop buttons below the board")
        d.poll(lambda: title_brightness(suite.shot("settings-dark.png", program.main_xid())) < light - 0.3,
               what="the main window to turn dark")
        suite.shot("settings-window.png")
        p.expect_equal(config_values(program)["timer_length"], "5", "timer in the file before closing")

        key_on(program, window, "Escape")
        d.poll(lambda: program.showing_window("winSettings") is None, what="Escape to close the window")
        wanted = {"position_arrows": "1", "timer_length": "3", "selection": "target",
                  "dark_theme": "True"}
        wait_config(program, wanted)

        # The next start takes them up.
        home = program.home
        program.own_home = False
        program.stop()
        again = suite.program("settings-again", home=home)
        again.own_home = True
        again.start()
        p.start_classic_game(again, "Owls", "Foxes")
        d.poll(lambda: arrows_below(again), what="the drop buttons below the board after the restart")
        d.poll(lambda: title_brightness(suite.shot("settings-restart.png", again.main_xid())) < light - 0.3,
               what="the main window to be dark after the restart")
        wait_config(again, wanted)
    except Exception:
        (again or program).save_failure_screen()
        raise
    finally:
        if again is not None:
            again.stop()
        program.stop()


def cell(tree, row, column):
    return Atspi.Table.get_accessible_at(tree, row, column)


# The toolkit counts presses within its double-click time (400 ms) as one
# series: a double click sooner after the last one is a third and fourth
# press, which activates nothing. A person is never that quick after typing.
DOUBLE_CLICK_TIME = 0.4
last_double_click = 0.0


def double_click(node):
    global last_double_click
    x, y, width, height = d.steady_extents(node)
    time.sleep(max(0.0, last_double_click + DOUBLE_CLICK_TIME + 0.1 - time.monotonic()))
    d.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
           "click", "--repeat", "2", "--delay", "80", "1"])
    last_double_click = time.monotonic()


def tree_names(tree):
    return [cell(tree, row, 0).get_name() for row in range(Atspi.Table.get_n_rows(tree))]


def case_team_names_renamed_and_removed(suite):
    program = suite.program("team-names")
    try:
        config = os.path.join(program.home, ".config", "dravonel")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "teams.txt"), "w", encoding="utf-8") as file:
            file.write("Owls\nBears\nFoxes\n")
        program.start()
        p.menu_entry(program, "menuSettings")
        window = settings_window(program)
        tree = child(window, "treeTeams")
        d.poll(lambda: tree_names(tree) == ["Bears", "Foxes", "Owls"],
               what=lambda: f"the sorted names (shown: {tree_names(tree)})")

        # Rename Foxes: a double click on the name edits it, the keys replace
        # the selected text, Return confirms. The window has the keyboard
        # first: losing it would end the editing.
        focus(program, window)
        name_cell = cell(tree, 1, 0)
        double_click(name_cell)
        # The cell reports no editing state; the entry opens within the
        # click's own handling, so the row's selection is the sign to go on.
        d.poll(lambda: "selected" in d.states(name_cell), what="the name's row to be selected")
        d.run(["xdotool", "key", "ctrl+a"])
        d.run(["xdotool", "type", "--delay", "50", "Wolves"])
        d.run(["xdotool", "key", "Return"])
        d.poll(lambda: tree_names(tree) == ["Bears", "Wolves", "Owls"],
               what=lambda: f"the renamed row (shown: {tree_names(tree)})")

        # Forget Owls through its cross.
        double_click(cell(tree, 2, 1))
        d.poll(lambda: tree_names(tree) == ["Bears", "Wolves"],
               what=lambda: f"the removed row (shown: {tree_names(tree)})")
        suite.shot("settings-team-names.png")

        # The title bar's close button saves as Escape does.
        head = d.find(window, lambda n: n.get_role_name() == "push button" and n.get_name() == "Close")
        p.expect(head is not None, "the settings window has no Close button")
        d.click(head)
        d.poll(lambda: program.showing_window("winSettings") is None, what="the window to close")
        d.poll(lambda: os.path.exists(program.config_path("teams.txt")) and
               program.read_config("teams.txt") == "Bears\nWolves\n",
               what="teams.txt with the changed names")

    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_about_dialog(suite):
    program = suite.program("about")
    try:
        program.start()
        p.menu_entry(program, "menuAbout")

        def dialog():
            for window in program.windows():
                if window.get_accessible_id() == "abtdlg" and d.is_showing(window):
                    return window
            return None
        about = d.poll(dialog, what="the about dialog")
        labels = [d.text_of(n) for n in d.find_all(about, lambda n: n.get_role_name() == "label")]
        p.expect("1.1.0" in labels, f"no version among the labels {labels}")
        p.expect("Dravonel" in " ".join(labels), f"no program name among the labels {labels}")
        suite.shot("about.png")
        key_on(program, about, "Escape")
        d.poll(lambda: dialog() is None, what="Escape to close the about dialog")
        p.expect(d.is_showing(program.main_window()), "the main window went away")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


RECORDER = """#!/bin/sh
printf '%s\\n' "$1" >> "{log}"
"""

DESKTOP = """[Desktop Entry]
Type=Application
Name=Recorder
Exec={script} %u
MimeType=text/html;x-scheme-handler/file;
NoDisplay=true
"""


def case_help_opens_the_manual(suite):
    """The desktop's default browser of the test HOME records the address it
    is handed: the English manual, and the German one when the program
    speaks German."""
    program = suite.program("help")
    german = None
    try:
        log_file = os.path.join(program.home, "opened.txt")
        script = os.path.join(program.home, "record-uri")
        with open(script, "w", encoding="utf-8") as file:
            file.write(RECORDER.format(log=log_file))
        os.chmod(script, os.stat(script).st_mode | stat.S_IXUSR)
        applications = os.path.join(program.home, ".local", "share", "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, "recorder.desktop"), "w", encoding="utf-8") as file:
            file.write(DESKTOP.format(script=script))
        config = os.path.join(program.home, ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "mimeapps.list"), "w", encoding="utf-8") as file:
            file.write("[Default Applications]\ntext/html=recorder.desktop\n"
                       "x-scheme-handler/file=recorder.desktop\n")

        build_root = os.path.dirname(os.path.dirname(os.path.abspath(suite.executable)))

        def manual_address(*page):
            manual = os.path.join(build_root, "data", "help", *page)
            p.expect(os.path.exists(manual), f"no manual at {manual}")
            return "file://" + urllib.parse.quote(manual)

        wanted = manual_address("index.html")
        wanted_de = manual_address("de", "index.html")

        def opened():
            """The addresses the browser got; the desktop hands a local
            file's URI over as its path to a browser that takes either."""
            if not os.path.exists(log_file):
                return []
            with open(log_file, encoding="utf-8") as file:
                return ["file://" + urllib.parse.quote(line) if line.startswith("/") else line
                        for line in file.read().split()]

        program.start()
        d.press_key("F1", window=program.main_xid(), node=program.main_window())
        d.poll(lambda: len(opened()) == 1, what="F1 to hand the manual to the browser")
        p.expect_equal(opened(), [wanted], "address handed over by F1")
        p.menu_entry(program, "menuHelp")
        d.poll(lambda: len(opened()) == 2, what="Help to hand the manual to the browser")
        p.expect_equal(opened(), [wanted, wanted], "addresses handed over")
        p.expect(program.running(), "the program ended")

        p.menu_entry(program, "menuQuit")
        program.wait_exit()
        german = suite.program("help-de", home=program.home)
        german.language = "de"
        german.start()
        d.press_key("F1", window=german.main_xid(), node=german.main_window())
        d.poll(lambda: len(opened()) == 3, what="F1 to hand the German manual to the browser")
        p.expect_equal(opened(), [wanted, wanted, wanted_de], "addresses handed over in German")
    except Exception:
        (german or program).save_failure_screen()
        raise
    finally:
        if german is not None:
            german.stop()
        program.stop()


CASES = [
    case_settings_apply_at_once_and_persist,
    case_team_names_renamed_and_removed,
    case_about_dialog,
    case_help_opens_the_manual,
]

if __name__ == "__main__":
    p.CASES = CASES
    sys.exit(p.main())
