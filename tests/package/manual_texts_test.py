#!/usr/bin/python3
"""Every name of a button, menu entry, page or setting that a manual sets in
bold or as a term of a definition list is a text the program shows in the
manual's language: a message of the code or the forms (English), or its
German translation (German); a message with a placeholder matches its
filled-in form ("Unit 1: Colours" for "Unit {}").

Usage: manual_texts_test.py SOURCE_DIR

Ends with a line "N passed, N failed".
"""

import html
import os
import re
import sys

# The winner buttons show the letters of their keys.
KEY_LETTERS = {"A", "B", "X"}


def catalogue(path):
    """The (message, translation) pairs of a PO file."""
    pairs = []
    entry = {}
    field = None
    with open(path, encoding="utf-8") as file:
        for line in file:
            line = line.strip()
            match = re.match(r'(msgid|msgstr) "(.*)"$', line)
            if match:
                if match.group(1) == "msgid" and "msgstr" in entry:
                    pairs.append((entry["msgid"], entry["msgstr"]))
                    entry = {}
                field = match.group(1)
                entry[field] = match.group(2)
            elif line.startswith('"') and field:
                entry[field] += line[1:-1]
    if "msgstr" in entry:
        pairs.append((entry["msgid"], entry["msgstr"]))
    unescape = lambda text: text.replace('\\"', '"').replace("\\n", "\n").replace("\\\\", "\\")
    return [(unescape(message), unescape(translation)) for message, translation in pairs if message]


def pattern(text):
    """A text of the program as a pattern for its filled-in forms."""
    return re.compile("^" + ".+".join(re.escape(part) for part in text.split("{}")) + "$")


def names_in(page):
    with open(page, encoding="utf-8") as file:
        text = file.read()
    for tag in ("b", "dt"):
        for match in re.finditer(rf"<{tag}>(.*?)</{tag}>", text, re.S):
            yield " ".join(html.unescape(re.sub(r"<[^>]+>", "", match.group(1))).split())


def main():
    source = sys.argv[1]
    pairs = catalogue(os.path.join(source, "po", "de.po"))
    editions = {
        "English": ("index.html", [message for message, _ in pairs]),
        "German": ("de/index.html", [translation for _, translation in pairs if translation]),
    }
    passed = failed = 0
    for language, (page, texts) in editions.items():
        patterns = [pattern(text) for text in texts]
        unknown = sorted({name for name in names_in(os.path.join(source, "data", "help", page))
                          if name not in KEY_LETTERS and not any(p.match(name) for p in patterns)})
        if unknown:
            failed += 1
            print(f"FAILED: the {language} manual names texts the program does not show: {unknown}")
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
