#!/usr/bin/python3
"""End-to-end vocabulary editor: a list made from nothing, saved, opened
again, played in a Team game; quitting with unsaved changes; and a
spreadsheet export, a KVTML file of a vocabulary trainer and a two-column
flashcard export imported, saved and played.

Usage: editor_test.py PROGRAM [ARTIFACTS] [--only CASE ...]

Ends with a line "N passed, N failed".
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver as d  # noqa: E402
import play_test as p  # noqa: E402
import quiz_play_test as q  # noqa: E402

TEAM_PAGE = 0


def editor_home(suite, label, dark=False):
    program = suite.program(label)
    config = os.path.join(program.home, ".config", "dravonel")
    os.makedirs(config, exist_ok=True)
    lines = [line.format(home=program.home) for line in p.CONFIG_LINES]
    lines[lines.index("timer_length = 5")] = "timer_length = 1"
    if dark:
        lines[lines.index("dark_theme = False")] = "dark_theme = True"
    with open(os.path.join(config, "config.ini"), "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")
    return program


def open_editor(program):
    p.menu_entry(program, "menuEditor")
    window = d.poll(lambda: program.showing_window("winEditor"), what="the editor window")
    xid = d.poll(lambda: (d.visible_windows(program.pid, "Vocabulary Editor") or [None])[-1],
                 what="the editor's X window")
    d.check_title_bar_on_screen(program.by_id("headEditor"), "the editor")
    # Out of the way of the main window's menu, as a user would move it.
    width, height = d.screen_size()
    d.run(["xdotool", "windowmove", str(xid), "0", str(max(0, height - 600))])
    return window, xid


def keys(xid, window, *names):
    for name in names:
        d.press_key(name, window=xid, node=window)


def type_text(text):
    d.run(["xdotool", "type", "--delay", "20", text])


def name_unit(program, xid, window, name):
    entry = program.wait_showing("entUnitName")
    d.set_text(entry, name)
    d.poll(lambda: d.text_of(entry) == name, what=f"the unit name {name!r}")
    d.pointer_click(entry)
    keys(xid, window, "End", "Return")


def type_pairs(xid, window, pairs, mend_first=False):
    """Types pairs from the first vocable cell on, as a user does: Tab from
    the vocable to its translation, Return from there to the next row's
    vocable. With `mend_first`, the first translation is typed wrong first,
    then Shift+Tab goes back to the vocable and Tab on to the translation,
    whose text is selected for typing anew. Escape ends the last, empty edit."""
    for index, (vocable, translation) in enumerate(pairs):
        type_text(vocable)
        keys(xid, window, "Tab")
        time.sleep(0.2)
        if mend_first and index == 0:
            type_text(translation[::-1])
            keys(xid, window, "shift+Tab")
            time.sleep(0.2)
            keys(xid, window, "Tab")
            time.sleep(0.2)
        type_text(translation)
        keys(xid, window, "Return")
        time.sleep(0.2)
    keys(xid, window, "Escape")


def unit_labels(program):
    tree = program.by_id("treeEditorUnits")
    return [n.get_name() for n in d.children(tree)
            if n.get_role_name() == "table cell" and n.get_name().startswith("Unit ")]


def choose_file(program, path):
    """Types a full path into the file dialog that shows and accepts it."""
    dialog = d.poll(lambda: next((w for w in program.windows()
                                  if w.get_role_name() in ("file chooser", "dialog") and
                                  d.is_showing(w)), None), what="a file dialog")
    xid = d.poll(lambda: (d.visible_windows(program.pid, "Vocabulary List") or [None])[-1],
                 what="the file dialog's X window")
    d.press_key("ctrl+l", window=xid)
    d.run(["xdotool", "key", "ctrl+a"])
    type_text(path)
    time.sleep(0.3)
    d.run(["xdotool", "key", "Return"])


def play_saved_list(program, path, pairs, teams):
    """Chooses a saved list in the options of a Team game and plays a round
    for each team, in columns 4, 5, ..., with the list's own pairs."""
    p.open_options(program, TEAM_PAGE)
    program.click_id("btnVocabularyNew", real=True)
    choose_file(program, path)
    label = program.wait_showing("lblListName")
    d.poll(lambda: d.text_of(label) == os.path.basename(path), what="the list in the game options")
    program.click_id("btnListSelectAll")
    p.type_names(program, p.NAME_A, p.NAME_B)
    program.click_id("btnOptionsApply", real=True)
    program.wait_hidden("popOptions")
    program.wait_showing("boxGameControl")
    saved_pairs = dict(q.PAIRS)
    q.PAIRS.clear()
    q.PAIRS.update(pairs)
    try:
        heights = [0] * d.COLUMNS
        for column, team in enumerate(teams, start=3):
            q.drop_after_round(program, team, column, heights)
    finally:
        q.PAIRS.clear()
        q.PAIRS.update(saved_pairs)


def run_program(suite, program, steps):
    program.start()
    try:
        steps(suite, program)
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def case_list_made_in_editor_plays(suite):
    program = editor_home(suite, "editor-made")
    run_program(suite, program, made_list_steps)


def made_list_steps(suite, program):
    if True:
        program.main_window()
        window, xid = open_editor(program)
        p.expect_equal(d.text_of(program.by_id("lblEditorFileName")), "Untitled List", "file label")
        name_unit(program, xid, window, "Tiere")
        type_pairs(xid, window, [("Hund", "dog"), ("Katze", "cat")], mend_first=True)
        program.click_id("btnEditorUnitAdd", real=True)
        name_unit(program, xid, window, "Farbn")
        type_pairs(xid, window, [("rot", "red")])
        # The typo is mended: the unit is renamed.
        name_unit(program, xid, window, "Farben")
        program.click_id("btnEditorUnitAdd", real=True)
        name_unit(program, xid, window, "Weg")
        program.click_id("btnEditorUnitRemove", real=True)
        d.poll(lambda: unit_labels(program) == ["Unit Tiere", "Unit Farben"],
               what=lambda: f"the units Tiere and Farben (shown: {unit_labels(program)})")
        suite.shot("editor-light.png", xid)
        path = os.path.join(program.home, "words.csv")
        program.click_id("btnEditorSave", real=True)
        choose_file(program, path)
        d.poll(lambda: os.path.exists(path), what="the saved list")
        d.poll(lambda: d.text_of(program.by_id("lblEditorFileName")) == "words.csv",
               what="the file label")
        with open(path, encoding="utf-8") as file:
            p.expect_equal(file.read(), "Farben,rot,red\nTiere,Hund,dog\nTiere,Katze,cat\n", "saved list")

        # Closed without a question, then opened again with the list.
        head = program.by_id("headEditor")
        close = d.find(head, lambda n: n.get_role_name() == "push button" and n.get_name() == "Close")
        d.click(close, real=True)
        d.poll(lambda: program.showing_window("winEditor") is None, what="the editor to close")
        window, xid = open_editor(program)
        program.click_id("btnEditorOpen", real=True)
        choose_file(program, path)
        d.poll(lambda: d.text_of(program.by_id("lblEditorFileName")) == "words.csv",
               what="the opened list")
        d.poll(lambda: unit_labels(program) == ["Unit Farben", "Unit Tiere"],
               what=lambda: f"the opened units (shown: {unit_labels(program)})")
        # Escape closes as the close button does: an unchanged list goes
        # without a question.
        keys(xid, window, "Escape")
        d.poll(lambda: program.showing_window("winEditor") is None, what="Escape to close the editor")
        p.expect(not program.alerts(), "no question about an unchanged list")

        play_saved_list(program, path, {"Hund": "dog", "Katze": "cat", "rot": "red"}, ["A"])


def case_quit_with_unsaved_changes(suite):
    program = editor_home(suite, "editor-quit", dark=True)
    run_program(suite, program, quit_steps)


def quit_steps(suite, program):
    if True:
        program.main_window()
        window, xid = open_editor(program)
        name_unit(program, xid, window, "Neu")
        type_pairs(xid, window, [("eins", "one")])
        suite.shot("editor-dark.png", xid)
        message = "Do you want to save the current vocabulary list before quitting?"
        p.menu_quit(program)
        alert = program.wait_alert(message)
        program.answer_alert(alert, "Cancel")
        time.sleep(0.5)
        p.expect(program.running(), "Cancel ended the program")
        p.menu_quit(program)
        alert = program.wait_alert(message)
        d.click(program.dialog_button(alert, "Save as …"), real=True)
        path = os.path.join(program.home, "unsaved.csv")
        choose_file(program, path)
        program.wait_exit()
        with open(path, encoding="utf-8") as file:
            p.expect_equal(file.read(), "Neu,eins,one\n", "list saved on the way out")


FIXTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "editor", "fixtures")
# The pairs of the spreadsheet export, as the import makes them.
IMPORTED_PAIRS = {
    "sagen": "say / said / said", "laufen / rennen": "to run", "Mädchen": "girl", "schön": "beautiful",
    "Straße": "street", 'er sagte "Hallo"': 'he said "hello"', "Brötchen": "bread roll (small)",
    "zehn Euro": "10 €", "gehen": "go / went / gone", "Übung": "exercise",
}


def preview_window(program):
    """The X window of the import preview, with the pointer moved off it so
    that no tooltip covers it."""
    d.run(["xdotool", "mousemove", "0", "0"])
    time.sleep(0.5)

    def find():
        mine = set(d.visible_windows(pid=program.pid))
        windows = [w for w in d.visible_windows(name="^Import Preview$") if w in mine]
        return windows[-1] if windows else None
    return d.poll(find, what="the preview's X window")


def case_spreadsheet_import_plays(suite):
    program = editor_home(suite, "editor-import")
    run_program(suite, program, import_steps)


def import_steps(suite, program):
    # A semicolon export in Windows-1252, as spreadsheets on Windows write it.
    source = os.path.join(program.home, "woerter.csv")
    with open(os.path.join(FIXTURES, "semicolon-1252-plain.csv"), "rb") as file:
        data = file.read()
    with open(source, "wb") as file:
        file.write(data)
    p.expect("say, said, said".encode("cp1252") in data and "Mädchen".encode("cp1252") in data,
             "the export holds the irregular verb and an umlaut in Windows-1252")

    program.main_window()
    window, xid = open_editor(program)
    program.click_id("btnEditorImport", real=True)
    choose_file(program, source)
    preview = d.poll(lambda: program.showing_window("dlgImport"), what="the import preview")
    counts = program.by_id("lblImportCounts")
    d.poll(lambda: d.text_of(counts) == "Units: 3    Pairs: 10",
           what=lambda: f"the counts of the preview (shown: {d.text_of(counts)!r})")
    p.expect_equal(d.text_of(program.by_id("lblImportDetected")),
                   "Found in the file: Semicolon, Windows-1252 (Western Europe)", "detected format")
    p.expect_equal(d.text_of(program.by_id("lblImportReplaced")),
                   "Texts whose separators or line breaks were replaced: 4", "replaced texts")
    rows = [n.get_name() for n in d.children(program.by_id("treeImportPreview"))
            if n.get_role_name() == "table cell"]
    p.expect("say / said / said" in rows and "Mädchen" in rows, f"preview rows ({rows[:12]})")
    suite.shot("import-preview-light.png", preview_window(program))
    program.click_id("btnImportApply", real=True)
    d.poll(lambda: not d.is_showing(preview), what="the preview to close")
    d.poll(lambda: unit_labels(program) == ["Unit Unit 1", "Unit Unit 2", "Unit 3"],
           what=lambda: f"the imported units (shown: {unit_labels(program)})")
    p.expect_equal(d.text_of(program.by_id("lblEditorFileName")), "Untitled List", "file label")

    path = os.path.join(program.home, "imported.csv")
    program.click_id("btnEditorSave", real=True)
    choose_file(program, path)
    d.poll(lambda: os.path.exists(path), what="the saved list")
    d.poll(lambda: d.text_of(program.by_id("lblEditorFileName")) == "imported.csv", what="the file label")
    with open(path, encoding="utf-8") as file:
        saved = file.read()
    p.expect("Unit 1,sagen,say / said / said\n" in saved and "Unit 1,Mädchen,girl\n" in saved,
             f"the saved list in the list format ({saved!r})")
    d.click(d.find(program.by_id("headEditor"),
                   lambda n: n.get_role_name() == "push button" and n.get_name() == "Close"),
            real=True)
    d.poll(lambda: program.showing_window("winEditor") is None, what="the editor to close")

    play_saved_list(program, path, IMPORTED_PAIRS, ["A", "B"])


def import_save_play(suite, program, source, counts, units, pairs, shot, rename=None):
    """Imports a file through the real file dialog and preview, saves the
    list and plays a Team round with it."""
    program.main_window()
    open_editor(program)
    program.click_id("btnEditorImport", real=True)
    choose_file(program, source)
    preview = d.poll(lambda: program.showing_window("dlgImport"), what="the import preview")
    label = program.by_id("lblImportCounts")
    d.poll(lambda: d.text_of(label) == counts,
           what=lambda: f"the counts of the preview (shown: {d.text_of(label)!r})")
    if rename is not None:
        entry = program.wait_showing("entImportUnitName")
        p.expect_equal(d.text_of(entry), os.path.splitext(os.path.basename(source))[0], "unit named after the file")
        d.set_text(entry, rename)
        d.poll(lambda: d.text_of(entry) == rename, what="the new unit name")
    suite.shot(shot, preview_window(program))
    program.click_id("btnImportApply", real=True)
    d.poll(lambda: not d.is_showing(preview), what="the preview to close")
    d.poll(lambda: unit_labels(program) == ["Unit " + name for name in units],
           what=lambda: f"the imported units (shown: {unit_labels(program)})")
    path = os.path.join(program.home, "imported.csv")
    program.click_id("btnEditorSave", real=True)
    choose_file(program, path)
    d.poll(lambda: os.path.exists(path), what="the saved list")
    d.click(d.find(program.by_id("headEditor"),
                   lambda n: n.get_role_name() == "push button" and n.get_name() == "Close"),
            real=True)
    d.poll(lambda: program.showing_window("winEditor") is None, what="the editor to close")
    play_saved_list(program, path, pairs, ["A"])


def case_kvtml_import_plays(suite):
    program = editor_home(suite, "editor-kvtml")

    def steps(suite, program):
        # Written by the library of the KDE vocabulary trainers: nested
        # lessons and words outside every lesson.
        source = os.path.join(program.home, "Englisch 7b.kvtml")
        with open(os.path.join(FIXTURES, "kvtml", "nested-lessons.kvtml"), "rb") as file:
            data = file.read()
        with open(source, "wb") as file:
            file.write(data)
        import_save_play(suite, program, source, "Units: 5    Pairs: 9",
                         ["Unit 1", "Unit 1 / Wörter & Sätze", "Unit 1 / Wörter & Sätze / Verben", "Unit 2",
                          "Englisch 7b"],
                         {"Hund": "dog", "Katze": "cat", "Guten Morgen!": "Good morning!",
                          'er sagte "<Hallo>"': "he said 'hello'", "sagen": "say / said / said",
                          "Straße": "street", "Übung": "exercise", "ja": "yes", "nein": "no"},
                         "import-kvtml-light.png")
    run_program(suite, program, steps)


def case_two_column_import_plays(suite):
    program = editor_home(suite, "editor-two-columns", dark=True)

    def steps(suite, program):
        # A flashcard program's export: header lines, HTML, two columns.
        source = os.path.join(program.home, "Tiere.txt")
        with open(source, "w", encoding="utf-8") as file:
            file.write("#separator:tab\n#html:true\nder Hund<br>Bello\tthe dog\n"
                       "die Katze\tthe cat &amp; the kitten\n&Auml;ffchen\tlittle monkey\n")
        import_save_play(suite, program, source, "Units: 1    Pairs: 3", ["Haustiere"],
                         {"der Hund Bello": "the dog", "die Katze": "the cat & the kitten",
                          "Äffchen": "little monkey"},
                         "import-two-columns-dark.png", rename="Haustiere")
    run_program(suite, program, steps)


CASES = [case_list_made_in_editor_plays, case_quit_with_unsaved_changes, case_spreadsheet_import_plays,
         case_kvtml_import_plays, case_two_column_import_plays]


def main():
    args = d.suite_command_line(__doc__)
    if args is None:
        return 1
    d.init_accessibility()
    suite = p.Suite(args.program, args.artifacts)
    named = ((case.__name__[len("case_"):], case) for case in CASES)
    return d.run_cases((name, lambda case=case: case(suite))
                       for name, case in named if not args.only or name in args.only)


if __name__ == "__main__":
    sys.exit(main())
