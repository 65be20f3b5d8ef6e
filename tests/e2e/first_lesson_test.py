#!/usr/bin/python3
"""End-to-end check of a teacher's first lesson and of the vocable's size on
the real window, on virtual screens of 1024x768, 1280x800 and 1920x1080:

- first-lesson: from a home without recent lists, New Game, Team, two names
  and Apply start a quiz with the first sample list; its vocable is set at
  30 pt (40 px) at least.
- long-vocable: a vocable of 25 characters takes two lines at most and shows
  whole inside its label, the label inside the screen.

Usage: first_lesson_test.py PROGRAM [ARTIFACTS] [--only CASE ...]

Ends with a line "N passed, N failed".
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver as d  # noqa: E402
import fit_test as f  # noqa: E402
import play_test as p  # noqa: E402

from gi.repository import Atspi  # noqa: E402

SCREENS = ["1024x768", "1280x800", "1920x1080"]
CASES = [(screen, kind) for screen in SCREENS for kind in ("first-lesson", "long-vocable")]

LONG_VOCABLE = "die Weltmeisterschaften x"
LONG_LIST = f"1,{LONG_VOCABLE},the world championships\n"

# 30 pt at the default font and scale 1.
BACK_ROW_POINTS = 30
BACK_ROW_PX = 40


def write_home(program, default_file=""):
    """A one-second countdown, and nothing else: no recent lists."""
    os.makedirs(os.path.dirname(program.config_path("config.ini")), exist_ok=True)
    lines = ["[General]", "sound = False", "timer_length = 1", "", "[Vocabulary]",
             f"default_folder = {program.home}", f"default_file = {default_file}", ""]
    with open(program.config_path("config.ini"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


def sample_vocables(executable):
    """The vocables of the first unit of the first sample list in the build tree."""
    path = os.path.join(os.path.dirname(os.path.dirname(executable)), "data", "lists",
                        "English-German.csv")
    with open(path, encoding="utf-8") as lines:
        records = [line.rstrip("\r\n").split(",") for line in lines if line.count(",") >= 2]
    return {record[1] for record in records if record[0] == records[0][0]}


def draw_vocable(program):
    program.wait_showing("boxGameControl")
    program.click_id("btnPlayer", real=True)
    program.click_id("btnVocable", real=True)
    label = program.by_id("lblVocable")
    d.poll(lambda: d.text_of(label) not in ("", "?") and not d.text_of(label).isdigit(),
           what="a vocable to show")
    return label


def font_points(label):
    attributes, _start, _end = Atspi.Text.get_attribute_run(label, 0, True)
    return float(attributes.get("size", "0"))


def character_boxes(label):
    count = Atspi.Text.get_character_count(label)
    boxes = []
    for offset in range(count):
        box = Atspi.Text.get_character_extents(label, offset, Atspi.CoordType.SCREEN)
        boxes.append((box.x, box.y, box.width, box.height))
    return boxes


def check_whole_and_lines(label, most_lines):
    """Every letter lies inside the label and the screen; answers the lines."""
    width, height = d.screen_size()
    lx, ly, lw, lh = d.steady_extents(label)
    p.expect(not f.outside((lx, ly, lw, lh), width, height), f"the vocable's label {lx, ly, lw, lh} "
             f"is outside the {width}x{height} screen")
    boxes = [box for box in character_boxes(label) if box[2] > 0]
    cut = [box for box in boxes
           if box[0] < lx or box[1] < ly or box[0] + box[2] > lx + lw or box[1] + box[3] > ly + lh]
    p.expect(not cut, f"letters outside the label {lx, ly, lw, lh}: {cut}")
    lines = len({box[1] for box in boxes})
    p.expect(lines <= most_lines, f"the vocable takes {lines} lines")
    return lines, boxes


def case_first_lesson(program, executable):
    write_home(program)
    program.start()
    p.open_options(program, 0)
    d.poll(lambda: d.text_of(program.by_id("lblListName")) == "English-German.csv",
           what="the first sample list to load")
    p.type_names(program, p.NAME_A, p.NAME_B)
    program.click_id("btnOptionsApply")
    program.wait_hidden("popOptions")
    label = draw_vocable(program)
    shown = d.text_of(label)
    p.expect(shown in sample_vocables(executable), f"{shown!r} is not a vocable of the sample list")
    points = font_points(label)
    p.expect(points >= BACK_ROW_POINTS, f"{shown!r} is set in {points} pt")
    _lines, boxes = check_whole_and_lines(label, 1)
    tallest = max(box[3] for box in boxes)
    p.expect(tallest >= BACK_ROW_PX, f"the letters of {shown!r} are {tallest} px high")
    d.log(f"{shown!r}: {points} pt, letters {tallest} px high")


def case_long_vocable(program, executable):
    list_path = os.path.join(program.home, "long.csv")
    with open(list_path, "w", encoding="utf-8") as out:
        out.write(LONG_LIST)
    write_home(program, list_path)
    program.start()
    p.open_options(program, 0)
    d.poll(lambda: d.text_of(program.by_id("lblListName")) == "long.csv",
           what="the default list to load")
    program.click_id("btnListSelectAll")
    p.type_names(program, p.NAME_A, p.NAME_B)
    program.click_id("btnOptionsApply")
    program.wait_hidden("popOptions")
    label = draw_vocable(program)
    p.expect_equal(d.text_of(label), LONG_VOCABLE, "the vocable")
    lines, _boxes = check_whole_and_lines(label, 2)
    d.log(f"{LONG_VOCABLE!r}: {font_points(label)} pt on {lines} lines")
    f.check_inside(program)


def run_case(executable, artifacts, screen, kind):
    name = f"{kind}-{screen}"
    program = d.Program(executable, artifacts, name)
    try:
        (case_first_lesson if kind == "first-lesson" else case_long_vocable)(program, executable)
        d.screenshot(os.path.join(artifacts, f"{name}.png"))
    except Exception:
        program.save_failure_screen()
        raise
    finally:
        program.stop()


def run_screen(executable, artifacts, screen, only):
    d.init_accessibility()
    return d.run_cases((f"{kind}-{screen}", lambda kind=kind: run_case(executable, artifacts, screen, kind))
                       for case_screen, kind in CASES
                       if case_screen == screen and (not only or f"{kind}-{screen}" in only))


def main():
    args = d.suite_command_line(__doc__, lambda parser: parser.add_argument(
        "--screen", help="run the cases of this size in the current display"))
    if args is None:
        return 1
    if args.screen:
        return run_screen(args.program, args.artifacts, args.screen, args.only)
    return f.run_displays(args.program, args.artifacts, args.only, SCREENS, __file__)


if __name__ == "__main__":
    sys.exit(main())
