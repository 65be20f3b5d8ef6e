#!/usr/bin/python3
"""End-to-end check that the main window fits classroom screens: on virtual
screens of 1280x800 and 1024x768, a Team round shows every cell of the board,
every drop button and the quiz controls inside the screen.

Usage: fit_test.py PROGRAM [ARTIFACTS] [--desktop bare|mutter] [--only CASE ...]

Starts one virtual display of each size with a private session bus and
runtime folder, bare or with a window manager (--desktop, see desktop.py),
and runs the cases of that size inside it. Ends with a line
"N passed, N failed".
"""

import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import driver as d  # noqa: E402
import play_test as p  # noqa: E402

SCREENS = ["1280x800", "1024x768"]

# Screen, control box on the right with the drop buttons below (1), larger font.
CASES = [
    ("1280x800", 0, False),
    ("1280x800", 1, True),
    ("1024x768", 0, False),
    ("1024x768", 1, True),
]

LIST = "1,the butterfly,der Schmetterling\n1,the caterpillar,die Raupe\n2,the owl,die Eule\n"

QUIZ_CONTROLS = ["boxGameControl", "lblTopPlayer", "btnPlayer", "btnVocable", "lblVocable",
                 "btnTranslation", "lblTranslation", "btnTeamA", "btnTeamB", "btnNoTeam"]


def case_name(screen, swapped, larger):
    return (f"team-{screen}" + ("-right-below" if swapped else "-left-above") +
            ("-larger-font" if larger else ""))


def write_home(program, swapped, larger):
    """A configuration with the layout and a vocabulary list as the default
    list, which the options load when they open."""
    list_path = os.path.join(program.home, "lists", "fit.csv")
    os.makedirs(os.path.dirname(list_path), exist_ok=True)
    with open(list_path, "w", encoding="utf-8") as f:
        f.write(LIST)
    os.makedirs(os.path.dirname(program.config_path("config.ini")), exist_ok=True)
    lines = ["[General]", "dark_theme = False", f"larger_font = {larger}",
             f"position_control = {swapped}", f"position_arrows = {swapped}", "sound = False",
             "timer_length = 5", "", "[Vocabulary]", "selection = source",
             f"default_folder = {program.home}", f"default_file = {list_path}", ""]
    with open(program.config_path("config.ini"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def start_team_game(program):
    p.open_options(program, 0)
    d.poll(lambda: d.text_of(program.by_id("lblListName")) == "fit.csv",
           what="the default list to load")
    program.click_id("btnListSelectAll")
    p.type_names(program, p.NAME_A, p.NAME_B)
    program.click_id("btnOptionsApply", real=True)
    program.wait_hidden("popOptions")
    program.wait_showing("boxGameControl")
    for button in p.position_buttons(program):
        d.poll(lambda: d.is_showing(button), what="the drop buttons to show")


def steady_geometry(window):
    """The main window's geometry once three readings 100 ms apart agree."""
    readings = []

    def steady():
        readings.append(d.window_geometry(window))
        time.sleep(0.1)
        return len(readings) >= 3 and readings[-3] == readings[-2] == readings[-1] and readings[-1]
    return d.poll(steady, what="the main window to stand still")


def outside(box, width, height):
    x, y, w, h = box
    return w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > width or y + h > height


def check_inside(program):
    width, height = d.screen_size()
    # The X window is larger than what shows: GTK keeps an invisible border
    # around it for resizing. What shows is the header bar and the game box.
    window = steady_geometry(program.main_xid())
    widgets = {f"cell {cell}": node for cell, node in program.disks().items()}
    p.expect_equal(len(widgets), d.COLUMNS * d.ROWS, "cells of the board")
    for column, button in enumerate(p.position_buttons(program)):
        widgets[f"btnPosition{column}"] = button
    for ident in ["headGame", "boxGame", "gridGameGrid"] + QUIZ_CONTROLS:
        widgets[ident] = program.by_id(ident)
    wrong = {}
    for name, node in widgets.items():
        p.expect(d.is_showing(node), f"{name} does not show")
        box = d.extents(node)
        if outside(box, width, height):
            wrong[name] = box
    p.expect(not wrong, f"outside the {width}x{height} screen: {wrong}")
    cell = d.extents(program.disks()[(1, 1)])
    d.log(f"window {window}, cells {cell[2]}x{cell[3]}")


def run_case(executable, artifacts, screen, swapped, larger):
    name = case_name(screen, swapped, larger)
    program = d.Program(executable, artifacts, name)
    try:
        write_home(program, swapped, larger)
        program.start()
        p.expect(program.off_screen is None,
                 f"the main window opened beyond the screen: {program.off_screen}")
        start_team_game(program)
        check_inside(program)
        d.screenshot(os.path.join(artifacts, f"fit-{name}.png"))
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_full_screen_and_back(executable, artifacts, screen):
    """F11 fills the screen, F11 again brings the window back where it was,
    at the size it had. Needs a window manager: without one, nobody makes
    the window fill the screen."""
    program = d.Program(executable, artifacts, f"full-screen-{screen}")
    try:
        write_home(program, False, False)
        program.start()
        start_team_game(program)
        window = program.main_xid()
        before = steady_geometry(window)
        full = (0, 0) + d.screen_size()
        d.press_key("F11", window=window, node=program.main_window())
        d.poll(lambda: d.window_geometry(window) == full,
               what=lambda: f"the window to fill the screen (it lies at {d.window_geometry(window)})")
        p.expect_equal(steady_geometry(window), full, "the window in full screen")
        d.poll(lambda: not d.is_showing(program.by_id("headGame")), what="the title bar to hide in full screen")
        d.screenshot(os.path.join(artifacts, f"fit-full-screen-{screen}.png"))
        d.press_key("F11", window=window, node=program.main_window())
        d.poll(lambda: d.window_geometry(window) != full, what="the window to leave full screen")
        after = steady_geometry(window)
        d.screenshot(os.path.join(artifacts, f"fit-after-full-screen-{screen}.png"))
        p.expect(after == before, f"full screen and back moves the window from {before} to {after}")
        check_inside(program)
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def run_screen(executable, artifacts, screen, only):
    """Inside one virtual display: the cases of its size."""
    d.init_accessibility()
    cases = [(case_name(screen, swapped, larger),
              lambda swapped=swapped, larger=larger: run_case(executable, artifacts, screen, swapped, larger))
             for case_screen, swapped, larger in CASES if case_screen == screen]
    if os.environ.get("DRAVONEL_E2E_DESKTOP", "bare") != "bare":
        cases.append((f"full-screen-{screen}", lambda: case_full_screen_and_back(executable, artifacts, screen)))
    return d.run_cases((name, action) for name, action in cases if not only or name in only)


CLOSING = re.compile(r"^(\d+) passed, (\d+) failed$")


def run_displays(executable, artifacts, only, screens=None, script=__file__, desktop="bare"):
    """Starts one desktop per screen size (desktop.py), each running the
    script (this one by default) for its cases, and adds up their closing
    lines."""
    passed = failed = 0
    for screen in screens or SCREENS:
        command = ["timeout", "-k", "10", "280", "/usr/bin/python3", os.path.join(HERE, "desktop.py"),
                   "--desktop", desktop, "--screen", screen,
                   "--log", os.path.join(artifacts, f"{desktop}-{screen}.log"),
                   os.path.abspath(script), executable, artifacts, "--screen", screen]
        if only:
            command += ["--only"] + only
        result = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        counted = False
        for line in result.stdout.splitlines():
            match = CLOSING.match(line)
            if match:
                passed += int(match.group(1))
                failed += int(match.group(2))
                counted = True
                line = f"  {screen}: {line}"
            print(line)
        if result.returncode != 0 and not counted:
            d.log(f"the {screen} display ended with {result.returncode} before its cases did")
            failed += 1
    print(f"{passed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


def main():
    def options(parser):
        parser.add_argument("--screen", help="run the cases of this size in the current display")
        parser.add_argument("--desktop", default="bare", help="the desktop of each display (desktop.py)")
    args = d.suite_command_line(__doc__, options)
    if args is None:
        return 1
    if args.screen:
        return run_screen(args.program, args.artifacts, args.screen, args.only)
    return run_displays(args.program, args.artifacts, args.only, desktop=args.desktop)


if __name__ == "__main__":
    sys.exit(main())
