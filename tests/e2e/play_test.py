#!/usr/bin/python3
"""End-to-end suite: starts the built Dravonel program and plays it through
the accessibility tree, as a user with a screen reader would.

Usage: play_test.py PROGRAM [ARTIFACTS] [--only CASE ...]

Runs inside an X display with a private session bus (the test suite starts
the program under xvfb-run and dbus-run-session). Screenshots and the output
of every program instance go to ARTIFACTS (by default e2e-artifacts/ in the
build folder). Ends with a line "N passed, N failed".
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver as d  # noqa: E402

NAME_A = "Owls"
NAME_B = "Foxes"

# Columns from 0, team A first. Team B ends with four on the rising diagonal
# from column 1, row 1 to column 4, row 4; team A holds three in a column and
# three in the bottom row on the way, each blocked in time.
DIAGONAL_FOR_B = [1, 0, 2, 1, 2, 2, 3, 4, 3, 5, 3, 3]

# Team A stacks four in the first column while team B answers beside it.
COLUMN_FOR_A = [0, 1, 0, 1, 0, 1, 0]

# Fills all 42 cells without four in a line for either side: three rows
# left to right, then a round with pairs swapped, then two more rows.
DRAW = [0, 1, 2, 3, 4, 5, 6,
        0, 1, 2, 3, 4, 5, 6,
        0, 1, 2, 3, 4, 5, 6,
        1, 0, 3, 2, 5, 4, 0, 6,
        1, 2, 3, 4, 5, 6,
        0, 1, 2, 3, 4, 5, 6]

CONFIG_LINES = [
    "[General]",
    "dark_theme = False",
    "larger_font = False",
    "position_control = 0",
    "position_arrows = 0",
    "sound = True",
    "timer_length = 5",
    "",
    "[Vocabulary]",
    "selection = source",
    "default_folder = {home}",
    "default_file = ",
    "",
]

CLASSIC_PAGE = 2


class Suite:
    def __init__(self, executable, artifacts):
        self.executable = executable
        self.artifacts = artifacts

    def program(self, label, home=None):
        return d.Program(self.executable, self.artifacts, label, home=home)

    def shot(self, name, window=None):
        return d.screenshot(os.path.join(self.artifacts, name), window)


# ---------------------------------------------------------------------------
# Checks and steps shared by the cases

def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def expect_equal(actual, wanted, what):
    if actual != wanted:
        raise AssertionError(f"{what}: expected {wanted!r}, got {actual!r}")


def check_moves_win(moves, team, line):
    """The moves are legal, nobody has four before the last drop, and the
    last drop gives `team` four on `line`."""
    played = d.simulate(moves)
    for index, (_, _, _, won) in enumerate(played[:-1]):
        expect(won is None, f"the move list wins early at drop {index + 1}")
    _, _, last_team, won = played[-1]
    expect(last_team == team and won == line,
           f"the move list ends with {last_team} on {won}, not {team} on {line}")
    return played


def check_moves_draw(moves):
    played = d.simulate(moves)
    expect(len(played) == d.COLUMNS * d.ROWS, "the draw list does not fill the board")
    for index, (_, _, _, won) in enumerate(played):
        expect(won is None, f"the draw list makes four at drop {index + 1}")
    return played


def other_xid(program, known):
    """The one visible X window of the program that is not in `known`."""
    def lookup():
        new = [w for w in d.visible_windows(pid=program.pid) if w not in known]
        return new[0] if len(new) == 1 else None
    return d.poll(lookup, what="the new X window")


def check_empty_board(program):
    board = program.board()
    expect_equal(sorted(board), [(c, r) for c in range(1, 8) for r in range(1, 7)],
                 "cells of the board")
    full = {cell: owner for cell, owner in board.items() if owner != "empty"}
    expect(not full, f"cells not empty: {sorted(full)}")


def position_buttons(program):
    return [program.by_id(f"btnPosition{column}") for column in range(d.COLUMNS)]


def open_options(program, page):
    """New Game, then the page of the options notebook."""
    program.click_id("btnNewGame")
    program.wait_showing("popOptions")
    notebook = program.wait_showing("noteOptions")
    tabs = [n for n in d.children(notebook) if n.get_role_name() == "page tab"]
    expect_equal([t.get_name() for t in tabs], ["Team", "Duel", "Classic"], "pages of the options")
    d.select_child(notebook, page)
    try:
        d.poll(lambda: "selected" in d.states(tabs[page]), timeout=3,
               what=f"page {tabs[page].get_name()}")
    except d.WaitTimeout:
        d.log("selecting the page through AT-SPI did not work; clicking its tab")
        d.pointer_click(tabs[page])
        d.poll(lambda: "selected" in d.states(tabs[page]), what=f"page {tabs[page].get_name()}")
    # The name entries move onto the chosen page.
    program.wait_showing("entTeamA")
    program.wait_showing("entTeamB")
    return tabs


def type_names(program, name_a, name_b):
    for ident, name in (("entTeamA", name_a), ("entTeamB", name_b)):
        entry = program.by_id(ident)
        d.set_text(entry, name)
        d.poll(lambda: d.text_of(entry) == name, what=f"{ident} to read {name!r}")


def start_classic_game(program, name_a, name_b, suite=None, screenshot_name=None):
    open_options(program, CLASSIC_PAGE)
    type_names(program, name_a, name_b)
    if screenshot_name:
        suite.shot(screenshot_name, program.main_xid())
    program.click_id("btnOptionsApply", real=True)
    program.wait_hidden("popOptions")
    for column, button in enumerate(position_buttons(program)):
        d.poll(lambda: d.is_showing(button) and d.is_sensitive(button) and
               button.get_name() == f"Drop into column {column + 1}",
               what=f"btnPosition{column} to be ready")
    expect(not d.is_showing(program.by_id("btnNewGame")), "New Game shows during a game")
    check_empty_board(program)


def drop(program, column, team, heights):
    """Drops a disk into column (from 0) and waits for the cell to name its team."""
    row = heights[column] + 1
    program.click_id(f"btnPosition{column}")
    cell = program.disks()[(column + 1, row)]
    wanted = f"Column {column + 1}, row {row}, team {team}"
    d.poll(lambda: cell.get_name() == wanted, what=f"cell to read {wanted!r}")
    heights[column] += 1


def play(program, moves):
    heights = [0] * d.COLUMNS
    started = time.monotonic()
    for index, column in enumerate(moves):
        drop(program, column, "A" if index % 2 == 0 else "B", heights)
    d.log(f"{len(moves)} drops in {time.monotonic() - started:.1f} s")
    return heights


def check_board_shows(program, played):
    wanted = {(c, r): "empty" for c in range(1, 8) for r in range(1, 7)}
    for column, row, team, _ in played:
        wanted[(column + 1, row + 1)] = f"team {team}"
    board = program.board()
    wrong = {cell: (board[cell], owner) for cell, owner in wanted.items() if board[cell] != owner}
    expect(not wrong, f"cells shown wrongly (shown, wanted): {wrong}")


def check_game_over(program):
    program.wait_showing("btnNewGame")
    for button in position_buttons(program):
        d.poll(lambda: not d.is_sensitive(button) or not d.is_showing(button),
               what="the drop buttons to be disabled after the game")


def check_victory(program, title, top, bottom):
    window = program.victory_window()
    d.check_title_bar_on_screen(d.find(window, lambda n: n.get_accessible_id() == "headVictory"),
                                "the victory window")
    titles, shown_top, shown_bottom = d.poll(
        lambda: (lambda t: t if t[1] else None)(program.victory_texts(window)),
        what="the victory texts")
    expect(title in titles, f"victory window title {title!r} not among {titles}")
    expect_equal(shown_top, top, "top line of the victory window")
    expect_equal(shown_bottom, bottom, "bottom line of the victory window")
    return window


def menu_entry(program, ident):
    """Menu, then one of its entries, with real pointer clicks (an entry may
    open a modal dialog). A menu that shows up without a place on the screen
    is closed and opened again, as a user would, and noted in the log."""
    button = program.by_id("menbtnGame")
    item = program.by_id(ident)
    for attempt in range(1, 4):
        if not {"checked", "pressed"} & d.states(button):
            program.click_id("menbtnGame", real=True)
        # The first click opens the menu: a click that opens nothing is a fault.
        program.wait_showing(ident)
        try:
            d.steady_extents(item, timeout=3)
            break
        except d.WaitTimeout as error:
            d.log(f"note: menu attempt {attempt}: {error}; menu button states "
                  f"{sorted(d.states(button))}, popMenu showing "
                  f"{d.is_showing(program.by_id('popMenu'))}")
            if attempt == 3:
                raise
            if {"checked", "pressed"} & d.states(button):
                program.click_id("menbtnGame", real=True)
                d.poll(lambda: not {"checked", "pressed"} & d.states(button),
                       what="the menu to close")
    program.click_id(ident, real=True)


def menu_quit(program):
    menu_entry(program, "menuQuit")


def close_button(program, real=False):
    """The close button of the main window's title bar."""
    head = program.by_id("headGame")
    button = d.find(head, lambda n: n.get_role_name() == "push button" and n.get_name() == "Close")
    expect(button is not None, "the header bar has no Close button")
    d.click(button, real)


def check_quit_dialog(program):
    alert = program.wait_alert("Do you want to quit the application?")
    names = sorted(n.get_name().replace("_", "") for n in
                   d.find_all(alert, lambda n: n.get_role_name() == "push button"
                              and d.is_showing(n)))
    expect_equal(names, ["Back", "Quit"], "buttons of the quit dialog")
    return alert


# ---------------------------------------------------------------------------
# Cases

def case_first_start(suite):
    program = suite.program("first-start")
    try:
        program.start()
        wanted = [line.format(home=program.home) for line in CONFIG_LINES]
        # The program writes the file before it builds its window.
        expect(os.path.exists(program.config_path("config.ini")), "no config.ini")
        text = program.read_config("config.ini")
        expect_equal(text.splitlines(), wanted, "lines of config.ini")
        expect(text.endswith("\n"), "config.ini does not end with a line end")

        window = program.main_window()
        expect_equal(window.get_name(), "Dravonel", "title of the main window")
        check_empty_board(program)
        expect_equal(len(program.disks()), 42, "cells of the board")
        new_game = program.wait_showing("btnNewGame")
        expect_equal(new_game.get_name(), "New Game", "label of the new-game button")
        expect(d.is_sensitive(new_game), "New Game is disabled")
        expect_equal(program.wait_showing("menbtnGame").get_name(), "Menu", "menu button")
        for button in position_buttons(program):
            expect(not d.is_showing(button), "a drop button shows before any game")
        suite.shot("main-window.png", program.main_xid())
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_classic_win_on_diagonal(suite):
    played = check_moves_win(DIAGONAL_FOR_B, "B", "rising diagonal")
    program = suite.program("classic-win")
    try:
        program.start()
        main = program.main_xid()
        start_classic_game(program, NAME_A, NAME_B, suite, "options-popover.png")
        play(program, DIAGONAL_FOR_B)
        window = check_victory(program, "Congratulations!", NAME_B, "won the game!")
        victory = other_xid(program, {main})
        suite.shot("victory-window.png", victory)
        suite.shot("victory-screen.png")
        d.press_key("Escape", victory, window)
        program.wait_victory_hidden("Escape")
        check_game_over(program)
        check_board_shows(program, played)
        for cell in [(1, 1), (2, 2), (3, 3), (4, 4)]:
            expect_equal(program.board()[cell], "team B", f"winning cell {cell}")
        suite.shot("board-after-win.png", main)
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_second_game_draw(suite):
    first = check_moves_win(COLUMN_FOR_A, "A", "column")
    played = check_moves_draw(DRAW)
    program = suite.program("draw")
    try:
        program.start()
        main = program.main_xid()
        # A first game, won by team A, closed with the title bar's button.
        start_classic_game(program, NAME_A, NAME_B)
        play(program, COLUMN_FOR_A)
        window = check_victory(program, "Congratulations!", NAME_A, "won the game!")
        head = d.find(window, lambda n: n.get_accessible_id() == "headVictory")
        close = d.find(head, lambda n: n.get_role_name() == "push button" and
                       n.get_name() == "Close")
        expect(close is not None, "the victory window has no Close button")
        d.click(close)
        program.wait_victory_hidden("the close button")
        check_game_over(program)
        check_board_shows(program, first)

        # The second game starts on an empty board and fills it.
        start_classic_game(program, NAME_A, NAME_B)
        heights = play(program, DRAW)
        expect_equal(heights, [d.ROWS] * d.COLUMNS, "column heights after the draw")
        window = check_victory(program, "Game finished!", "The game", "ended in a draw!")
        suite.shot("draw-window.png")
        d.press_key("Escape", other_xid(program, {main}), window)
        program.wait_victory_hidden("Escape")
        check_game_over(program)
        check_board_shows(program, played)
        for column, button in enumerate(position_buttons(program)):
            expect_equal(button.get_name(), f"Column {column + 1} is full",
                         f"name of btnPosition{column}")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_name_warnings(suite):
    program = suite.program("warnings")
    message = "Please type in two different names!"
    try:
        program.start()
        open_options(program, CLASSIC_PAGE)
        for name_a, name_b in (("", ""), (NAME_A, ""), ("", NAME_B), (NAME_A, NAME_A)):
            if not d.is_showing(program.by_id("popOptions")):
                d.log("the options closed after the warning; opening them again")
                open_options(program, CLASSIC_PAGE)
            type_names(program, name_a, name_b)
            program.click_id("btnOptionsApply", real=True)  # opens a modal dialog
            alert = program.wait_alert(message)
            expect_equal(alert.get_name(), "Warning", "name of the warning dialog")
            program.answer_alert(alert, "OK")
            expect(not program.alerts(), "a dialog still shows after OK")
            expect(not d.is_showing(program.by_id("btnPosition0")),
                   f"a game started with names {name_a!r} and {name_b!r}")
            expect(d.is_showing(program.by_id("btnNewGame")), "New Game vanished")
        # Two different names start the game after all.
        if not d.is_showing(program.by_id("popOptions")):
            open_options(program, CLASSIC_PAGE)
        type_names(program, NAME_A, NAME_B)
        program.click_id("btnOptionsApply", real=True)
        program.wait_hidden("popOptions")
        program.wait_showing("btnPosition0")
        expect(program.running(), "the program ended")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_quit_during_game(suite):
    program = suite.program("quit")
    try:
        program.start()
        start_classic_game(program, NAME_A, NAME_B)
        heights = play(program, [3, 4])

        # Back from the menu's Quit keeps the game.
        menu_quit(program)
        program.answer_alert(check_quit_dialog(program), "Back")
        # Back from the window's close button keeps it too.
        close_button(program)
        program.answer_alert(check_quit_dialog(program), "Back")
        expect(program.running(), "the program ended after Back")
        program.main_window()
        expect(not d.is_showing(program.by_id("btnNewGame")), "the game ended after Back")
        check_board_shows(program, d.simulate([3, 4]))
        drop(program, 3, "A", heights)  # the game goes on, team A's turn

        menu_quit(program)
        alert = check_quit_dialog(program)
        d.click(program.dialog_button(alert, "Quit"))
        status = program.wait_exit()
        expect_equal(status, 0, "exit status after Quit")
        teams = program.read_config("teams.txt")
        expect_equal(teams.splitlines(), sorted([NAME_A, NAME_B]), "lines of teams.txt")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_close_window_during_game(suite):
    program = suite.program("close")
    try:
        program.start()
        start_classic_game(program, NAME_A, NAME_B)
        play(program, [0])
        close_button(program, real=True)
        alert = check_quit_dialog(program)
        d.click(program.dialog_button(alert, "Quit"))
        status = program.wait_exit()
        expect_equal(status, 0, "exit status after closing the window")
        folder = os.path.dirname(program.config_path("teams.txt"))
        expect(os.path.exists(program.config_path("teams.txt")),
               f"no teams.txt after Quit from the window's close button; {folder} holds "
               f"{sorted(os.listdir(folder))}")
        teams = program.read_config("teams.txt")
        expect_equal(teams.splitlines(), sorted([NAME_A, NAME_B]), "lines of teams.txt")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_second_start(suite):
    first = suite.program("second-start-first")
    second = None
    try:
        first.start()
        main = first.main_xid()
        second = suite.program("second-start-second", home=first.home)
        second.start(wait_for_window=False, first_instance=False)
        status = second.wait_exit()
        expect_equal(status, 0, "exit status of the second start")

        expect(first.running(), "the first instance ended")
        expect_equal(len(first.app_nodes()), 1, "application nodes of the first instance")
        frames = [w for w in first.windows() if w.get_accessible_id() == "winGame"]
        expect_equal(len(frames), 1, "main windows in the accessibility tree")
        expect(d.is_showing(frames[0]), "the main window does not show")
        apps = [n for n in d.children(d.Atspi.get_desktop(0))
                if n.get_process_id() == second.pid]
        expect(not apps, "the second start left an application on the desktop")
        named = d.visible_windows(name="^Dravonel$")
        expect_equal(named, [main], "visible X windows titled Dravonel")
        # The first instance still answers.
        first.click_id("btnNewGame")
        first.wait_showing("popOptions")
    except Exception:
        first.save_failure_screen()
        raise
    finally:
        if second is not None:
            second.stop()
        first.stop()


CASES = [
    case_first_start,
    case_classic_win_on_diagonal,
    case_second_game_draw,
    case_name_warnings,
    case_quit_during_game,
    case_close_window_during_game,
    case_second_start,
]


def main():
    args = d.suite_command_line(__doc__)
    if args is None:
        return 1
    executable, artifacts = args.program, args.artifacts
    if not os.environ.get("DISPLAY"):
        print("no DISPLAY: run under xvfb-run and dbus-run-session")
        print("0 passed, 1 failed")
        return 1

    d.init_accessibility()
    suite = Suite(executable, artifacts)
    started = time.monotonic()
    named = ((case.__name__[len("case_"):], case) for case in CASES)
    cases = [(name, lambda case=case: case(suite))
             for name, case in named if not args.only or name in args.only]
    status = d.run_cases(cases)
    d.log(f"suite took {time.monotonic() - started:.1f} s; artifacts in {artifacts}")
    return status


if __name__ == "__main__":
    sys.exit(main())
