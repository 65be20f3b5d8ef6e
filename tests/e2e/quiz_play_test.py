#!/usr/bin/python3
"""End-to-end quiz games: a whole Team game with corrections, a Duel round, a
Team game played by keys alone, a round followed in the teacher's answer view,
the review of a word nobody knew saved as a list and a Team round in Arabic,
on the built program through the accessibility tree.

Usage: quiz_play_test.py PROGRAM [ARTIFACTS] [--only CASE ...]

Each program gets a HOME holding a short countdown and a small word list.
Ends with a line "N passed, N failed".
"""

import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver as d  # noqa: E402
import play_test as p  # noqa: E402

TEAM_PAGE = 0
DUEL_PAGE = 1
PAIRS = {"dog": "Hund", "cat": "Katze", "owl": "Eule"}
LIST_TEXT = "".join(f"animals,{vocable},{translation}\n" for vocable, translation in PAIRS.items())


def quiz_home(suite, label):
    """A HOME whose settings count down one second and whose word list
    loads when the options open."""
    program = suite.program(label)
    words = os.path.join(program.home, "animals.csv")
    with open(words, "w", encoding="utf-8") as file:
        file.write(LIST_TEXT)
    config = os.path.join(program.home, ".config", "dravonel")
    os.makedirs(config, exist_ok=True)
    lines = [line.format(home=program.home) for line in p.CONFIG_LINES]
    lines[lines.index("timer_length = 5")] = "timer_length = 1"
    lines[lines.index("default_file = ")] = f"default_file = {words}"
    with open(os.path.join(config, "config.ini"), "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")
    return program


def start_quiz_game(program, page):
    p.open_options(program, page)
    label = program.wait_showing("lblListName")
    d.poll(lambda: d.text_of(label) == "animals.csv", what="the word list to load")
    program.click_id("btnListSelectAll")
    p.type_names(program, p.NAME_A, p.NAME_B)
    program.click_id("btnOptionsApply", real=True)
    program.wait_hidden("popOptions")
    program.wait_showing("boxGameControl")


def text(program, ident):
    return d.text_of(program.by_id(ident))


def check_closed(program):
    """No side may drop: the drop buttons are blank and disabled."""
    for button in p.position_buttons(program):
        d.poll(lambda: not d.is_sensitive(button), what="the drop buttons to close")


def answer(program, winner):
    """From a vocable on show: reveal the translation, check it, and award the
    turn to winner ("btnTeamA", "btnTeamB" or "btnNoTeam")."""
    vocable = d.poll(lambda: (lambda t: t in PAIRS and t)(text(program, "lblVocable")),
                     what="a vocable of the list")
    p.expect_equal(text(program, "lblTranslation"), "?", "translation before it is revealed")
    program.click_id("btnTranslation")
    d.poll(lambda: text(program, "lblTranslation") == PAIRS[vocable],
           what=f"the translation of {vocable!r}")
    program.click_id(winner)


def quiz_round(program, winner, team_mode=True):
    if team_mode:
        player = program.click_id("btnPlayer")
        d.poll(lambda: player.get_name().startswith("No. "), what="a drawn player")
    program.click_id("btnVocable")
    answer(program, winner)


def drop_after_round(program, team, column, heights):
    quiz_round(program, "btnTeamA" if team == "A" else "btnTeamB")
    p.drop(program, column, team, heights)
    check_closed(program)


def correct(program, column, row, choice):
    """Opens the disk popover at a cell (both from 1) and picks a choice."""
    cell = d.poll(lambda: (lambda n: d.is_sensitive(n) and n)(program.disks()[(column, row)]),
                  what=f"cell {column}, {row} to be correctable")
    d.click(cell)
    program.wait_showing("popDisk")
    program.click_id(choice)
    program.wait_hidden("popDisk")


def case_team_game_with_corrections(suite):
    program = quiz_home(suite, "team-game")
    try:
        program.start()
        start_quiz_game(program, TEAM_PAGE)
        player = program.wait_showing("btnPlayer")
        p.expect_equal(player.get_name(), "Draw the player who answers", "player button")
        p.expect(not d.is_sensitive(program.by_id("btnVocable")), "vocable button before a draw")

        # Four draws name each of the four players once.
        drawn = set()
        for _ in range(4):
            program.click_id("btnPlayer")
            drawn.add(d.poll(lambda: (lambda n: n != "Draw the player who answers" and n)(
                player.get_name()), what="a drawn player"))
        p.expect_equal(len(drawn), 4, f"players drawn in a cycle ({sorted(drawn)})")

        program.click_id("btnVocable")
        answer(program, "btnNoTeam")  # nobody knew it: no drop
        check_closed(program)
        d.poll(lambda: text(program, "lblVocable") == "", what="the vocable to clear")
        suite.shot("team-round-ready.png", program.main_xid())

        heights = [0] * d.COLUMNS
        drop_after_round(program, "A", 0, heights)
        drop_after_round(program, "B", 1, heights)
        drop_after_round(program, "A", 0, heights)
        drop_after_round(program, "B", 1, heights)
        correct(program, 2, 2, "btnDiskDelete")
        d.poll(lambda: program.board()[(2, 2)] == "empty", what="the removed disk to go")
        heights[1] -= 1
        drop_after_round(program, "A", 0, heights)
        drop_after_round(program, "B", 0, heights)
        p.expect_equal(program.board()[(1, 4)], "team B", "top of the first column")

        # The teacher corrects the last answer: four of A in the first column.
        program.click_id("btnPlayer")
        program.click_id("btnVocable")
        d.poll(lambda: text(program, "lblVocable") in PAIRS, what="a vocable")
        suite.shot("team-round-vocable.png", program.main_xid())
        correct(program, 1, 4, "btnDiskTeamA")
        p.check_victory(program, "Congratulations!", p.NAME_A, "won the game!")
        suite.shot("team-victory.png")
        p.check_game_over(program)
        for ident in ("btnPlayer", "btnVocable", "btnTranslation"):
            p.expect(not d.is_sensitive(program.by_id(ident)), f"{ident} after the game")
        for row in range(1, 5):
            p.expect_equal(program.board()[(1, row)], "team A", f"cell 1, {row}")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_duel_round(suite):
    program = quiz_home(suite, "duel-round")
    try:
        program.start()
        start_quiz_game(program, DUEL_PAGE)
        p.expect(not d.is_showing(program.by_id("btnPlayer")), "player button in a duel")

        def ready():
            return (text(program, "lblVocable") == "?" and
                    d.is_sensitive(program.by_id("btnVocable")))

        d.poll(ready, what="the ready state")
        heights = [0] * d.COLUMNS
        quiz_round(program, "btnTeamB", team_mode=False)
        p.drop(program, 3, "B", heights)
        check_closed(program)
        d.poll(ready, what="the ready state after the drop")
        p.expect(not d.is_sensitive(program.disks()[(4, 1)]), "a disk is correctable in a duel")
        quiz_round(program, "btnTeamA", team_mode=False)
        program.click_id("btnNoTeam")
        check_closed(program)
        d.poll(ready, what="the ready state after X")
        p.expect_equal(program.board()[(4, 2)], "empty", "cell after X")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def key(program, name):
    """A real key press into the main window, as a presenter clicker sends it."""
    d.press_key(name, window=program.main_xid(), node=program.main_window())


def keyboard_round(program, team, column, heights):
    """One round by keys alone: the player draw, the countdown, the
    translation, the award of the turn and the drop."""
    player = program.by_id("btnPlayer")
    key(program, "space")
    d.poll(lambda: player.get_name().startswith("No. "), what="a player drawn by Space")
    key(program, "Next")  # Page Down
    vocable = d.poll(lambda: (lambda t: t in PAIRS and t)(text(program, "lblVocable")),
                     what="a vocable after Page Down")
    p.expect_equal(text(program, "lblTranslation"), "?", "translation before Right")
    key(program, "Right")
    d.poll(lambda: text(program, "lblTranslation") == PAIRS[vocable],
           what="the translation shown by Right")
    key(program, team.lower())
    button = program.by_id(f"btnPosition{column}")
    d.poll(lambda: d.is_sensitive(button), what=f"the turn given by {team}")
    row = heights[column] + 1
    key(program, str(column + 1))
    cell = program.disks()[(column + 1, row)]
    wanted = f"Column {column + 1}, row {row}, team {team}"
    d.poll(lambda: cell.get_name() == wanted, what=f"cell to read {wanted!r}")
    heights[column] += 1


def case_team_game_by_keyboard_and_score(suite):
    program = quiz_home(suite, "team-keyboard")
    try:
        program.start()
        start_quiz_game(program, TEAM_PAGE)
        main = program.main_xid()
        p.expect_equal(text(program, "lblScore"), "0 : 0", "score before the first game")
        heights = [0] * d.COLUMNS
        # A nobody-round first: X closes it without a drop.
        key(program, "space")
        key(program, "space")
        d.poll(lambda: text(program, "lblVocable") in PAIRS, what="a vocable")
        key(program, "space")
        d.poll(lambda: text(program, "lblTranslation") in PAIRS.values(), what="a translation")
        key(program, "x")
        d.poll(lambda: text(program, "lblVocable") == "", what="X to close the round")
        check_closed(program)
        for index, column in enumerate([0, 1, 0, 1, 0, 1]):
            keyboard_round(program, "A" if index % 2 == 0 else "B", column, heights)
        suite.shot("team-keyboard-round.png", program.main_xid())
        keyboard_round(program, "A", 0, heights)
        window = p.check_victory(program, "Congratulations!", p.NAME_A, "won the game!")
        score = find_label(window, "lblVictoryScore")
        p.expect_equal(score, f"{p.NAME_A}  1 : 0  {p.NAME_B}", "score in the victory window")
        suite.shot("team-keyboard-victory.png")
        d.press_key("Escape", p.other_xid(program, {main}), window)
        program.wait_victory_hidden("Escape")
        p.expect_equal(text(program, "lblScore"), "1 : 0", "score after the first game")

        # A second game between the same names: B wins this one.
        p.open_options(program, p.CLASSIC_PAGE)
        p.type_names(program, p.NAME_A, p.NAME_B)
        program.click_id("btnOptionsApply", real=True)
        program.wait_hidden("popOptions")
        p.play(program, [0, 1, 2, 1, 0, 1, 3, 1])
        window = p.check_victory(program, "Congratulations!", p.NAME_B, "won the game!")
        p.expect_equal(find_label(window, "lblVictoryScore"), f"{p.NAME_A}  1 : 1  {p.NAME_B}",
                       "score after two games")
        p.expect_equal(text(program, "lblScore"), "1 : 1", "score in the main window")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def answer_view_text(program, ident):
    window = d.poll(lambda: program.showing_window("winAnswer"), what="the answer view")
    label = d.poll(lambda: d.find(window, lambda n: n.get_accessible_id() == ident),
                   what=f"{ident} in the answer view")
    return d.text_of(label)


def case_answer_view_follows_a_round(suite):
    """The teacher's answer view shows the translation as soon as the vocable
    is drawn, while the main window still hides it; its keys drive the game;
    it is remembered as open."""
    program = quiz_home(suite, "answer-view")
    try:
        program.start()
        start_quiz_game(program, TEAM_PAGE)
        main = program.main_xid()
        p.menu_entry(program, "menuAnswerView")
        # This display has one monitor: the view would show on the class's screen.
        program.answer_alert(program.wait_alert("The class will see the answers on this screen."),
                             "Show Anyway")
        # Keys wait while the menu is open, and it closes with an animation.
        menu_button = program.by_id("menbtnGame")
        d.poll(lambda: not {"checked", "pressed"} & d.states(menu_button), what="the menu to close")
        view = d.poll(lambda: program.showing_window("winAnswer"), what="the answer view")
        view_xid = p.other_xid(program, {main})
        d.poll(lambda: answer_view_text(program, "lblAnswerKeys") == "Space: draw the player",
               what="the view to name the next key")

        # The clicker's keys, pressed in the view, play the round on the main window.
        d.press_key("space", view_xid, view)
        d.poll(lambda: text(program, "btnPlayer").startswith("No. "), what="a player drawn from the view")
        player = program.by_id("btnPlayer").get_name()  # "No. 2 answers: draw another player"
        d.poll(lambda: player.startswith(answer_view_text(program, "lblAnswerPlayer") + " "),
               what="the view to show the player")
        d.press_key("space", view_xid, view)
        vocable = d.poll(lambda: (lambda t: t in PAIRS and t)(text(program, "lblVocable")),
                         what="a vocable")
        d.poll(lambda: answer_view_text(program, "lblAnswerTranslation") == PAIRS[vocable],
               what="the translation in the view")
        p.expect_equal(text(program, "lblTranslation"), "?", "the main window still hides it")
        p.expect_equal(answer_view_text(program, "lblAnswerShown"),
                       "The class does not see the translation yet.", "the view's note")
        suite.shot("answer-view.png", view_xid)
        key(program, "space")
        d.poll(lambda: text(program, "lblTranslation") == PAIRS[vocable], what="the translation shown")
        d.poll(lambda: answer_view_text(program, "lblAnswerShown") == "The class sees the translation.",
               what="the view to note that the class sees it")

        # Quitting with the view open: it is remembered as open (monitors_test.py
        # starts the program again, with one monitor and with two).
        p.menu_quit(program)
        alert = program.wait_alert("Do you want to quit the application?")
        d.click(program.dialog_button(alert, "Quit"))
        p.expect_equal(program.wait_exit(), 0, "exit status after Quit")
        place = program.read_config("answer-view.ini")
        p.expect("open=true" in place.splitlines(), f"the view remembered as open ({place!r})")
        p.expect("open" not in program.read_config("config.ini"), "config.ini keeps its own lines")
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def find_label(window, ident):
    return d.poll(lambda: (lambda n: n is not None and d.text_of(n))(
        d.find(window, lambda n: n.get_accessible_id() == ident)), what=f"{ident} to read")


def table_cells(table):
    return [d.text_of(n) for n in d.children(table) if n.get_role_name() == "table cell"]


def case_review_of_missed_words(suite):
    program = quiz_home(suite, "review")
    try:
        program.start()
        start_quiz_game(program, TEAM_PAGE)
        program.click_id("btnPlayer")
        program.click_id("btnVocable")
        missed = d.poll(lambda: (lambda t: t in PAIRS and t)(text(program, "lblVocable")),
                        what="a vocable")
        answer(program, "btnNoTeam")  # nobody knew it
        check_closed(program)
        heights = [0] * d.COLUMNS
        for index, column in enumerate(p.COLUMN_FOR_A):
            drop_after_round(program, "A" if index % 2 == 0 else "B", column, heights)
        p.check_victory(program, "Congratulations!", p.NAME_A, "won the game!")
        known = set(d.visible_windows(pid=program.pid))
        program.click_id("btnVictoryReview")
        window = d.poll(lambda: program.showing_window("winReview"), what="the review window")
        review_xid = p.other_xid(program, known)
        table = d.find(window, lambda n: n.get_accessible_id() == "treeReview")
        d.poll(lambda: [missed, PAIRS[missed]] == [c for c in table_cells(table)
                                                   if c not in ("Vocable", "Translation")],
               what=lambda: f"the missed pair in the review (shown: {table_cells(table)})")
        suite.shot("review.png", review_xid)

        # The save dialog offers a name of the day in the default folder.
        days = {datetime.date.today().isoformat()}
        program.click_id("btnReviewSave", real=True)
        dialog = d.poll(lambda: (d.visible_windows(program.pid, "Vocabulary List") or [None])[-1],
                        what="the save dialog")
        days.add(datetime.date.today().isoformat())
        d.press_key("Return", window=dialog)
        paths = [os.path.join(program.home, f"Review {day}.csv") for day in sorted(days)]
        path = d.poll(lambda: next((path for path in paths if os.path.exists(path)), None),
                      what=f"one of {paths}")
        day = os.path.basename(path)[len("Review "):-len(".csv")]
        with open(path, encoding="utf-8") as file:
            p.expect_equal(file.read(), f"{day},{missed},{PAIRS[missed]}\n", "the saved review")
        head = d.find(window, lambda n: n.get_accessible_id() == "headReview")
        d.poll(lambda: d.find(head, lambda n: n.get_role_name() == "label" and
                              d.text_of(n) == f"Saved as Review {day}.csv"),
               what="the review to tell where it went")
        d.press_key("Escape", review_xid, window)
        d.poll(lambda: program.showing_window("winReview") is None, what="Escape to close the review")
        program.victory_window()
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


# Arabic vocables with English translations, and a team name of each script.
ARABIC_PAIRS = {"كلب": "dog", "قطة": "cat", "بومة": "owl"}
ARABIC_NAME_A = "النسور"


def left(node):
    return d.extents(node)[0]


def case_team_round_in_arabic(suite):
    """A Team round in a right-to-left language: the window reads from the
    right, while the board keeps column 1 on the left, where key 1 drops;
    the cells and drop buttons name the columns as the keys count them."""
    program = quiz_home(suite, "team-arabic")
    program.language = "ar"
    words = os.path.join(program.home, "animals.csv")
    with open(words, "w", encoding="utf-8") as file:
        file.write("".join(f"الحيوانات,{v},{t}\n" for v, t in ARABIC_PAIRS.items()))
    try:
        program.start()
        new_game, menu = program.by_id("btnNewGame"), program.by_id("menbtnGame")
        p.expect(left(new_game) > left(menu), "the new-game button on the right of the header bar")
        program.click_id("btnNewGame")
        program.wait_showing("popOptions")  # on the Team page
        label = program.wait_showing("lblListName")
        d.poll(lambda: d.text_of(label) == "animals.csv", what="the word list to load")
        program.click_id("btnListSelectAll")
        p.type_names(program, ARABIC_NAME_A, p.NAME_B)
        program.click_id("btnOptionsApply")
        program.wait_hidden("popOptions")
        card = program.wait_showing("boxGameControl")
        buttons = p.position_buttons(program)
        d.poll(lambda: all(d.is_showing(b) for b in buttons), what="the drop buttons")
        p.expect(left(card) > left(program.by_id("gridGameGrid")), "the quiz card right of the board")
        lefts = [left(b) for b in buttons]
        p.expect_equal(lefts, sorted(lefts), "drop buttons 1 to 7 from the left")
        p.expect_equal(buttons[0].get_name(), "إسقاط في العمود 1", "the leftmost drop button")
        p.expect(left(program.by_id("btnTeamA")) > left(program.by_id("btnTeamB")),
                 "winner button A on the right of B")

        player = program.click_id("btnPlayer")
        d.poll(lambda: player.get_name().startswith("رقم "), what="a drawn player")
        program.click_id("btnVocable")
        vocable = d.poll(lambda: (lambda t: t in ARABIC_PAIRS and t)(text(program, "lblVocable")),
                         what="an Arabic vocable")
        program.click_id("btnTranslation")
        d.poll(lambda: text(program, "lblTranslation") == ARABIC_PAIRS[vocable],
               what="its English translation")
        program.click_id("btnTeamA")
        d.poll(lambda: d.is_sensitive(buttons[0]), what="the turn given to team A")
        key(program, "1")
        grid = program.by_id("gridGameGrid")
        cells = [n for n in d.children(grid) if n.get_name().startswith("العمود ")]
        p.expect_equal(len(cells), 42, "cells named by column")
        bottom = max(d.extents(n)[1] for n in cells)
        leftmost = min((n for n in cells if d.extents(n)[1] == bottom), key=left)
        d.poll(lambda: leftmost.get_name() == "العمود 1, الصف 1, الفريق A",
               what="key 1 to drop into the leftmost cell of the bottom row")
        check_closed(program)
        suite.shot("team-round-arabic.png", program.main_xid())
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


CASES = [case_team_game_with_corrections, case_duel_round,
         case_team_game_by_keyboard_and_score, case_answer_view_follows_a_round,
         case_review_of_missed_words, case_team_round_in_arabic]

if __name__ == "__main__":
    p.CASES = CASES
    sys.exit(p.main())
