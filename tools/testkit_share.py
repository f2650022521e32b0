#!/usr/bin/env python3
"""Counts the tests named after a user action and the share of them that send real input.

A test is named after a user action when one of the CamelCase words of its name (TEST's second
argument, split also at "_") is in ACTION_WORDS, except where the word is part of a noun
(NOUNS: "FieldType", "KeyField", "DropDown" and the like name things, not what a person does). A test goes through TestKit when its body
calls one of TestKit's input functions (INPUT_CALLS: clicks, mouse buttons, moves and wheel,
keys), qualified with "TestKit::" or plain in a file that uses the namespace, either itself or
through a helper of the same file or of a test header it includes (a function or fixture method
whose body does, followed to any depth). ProcessEvents, Grab, ShowAndActivate and the like send no input and do not count.

Usage: tools/testkit_share.py [--list] FOLDER...
Prints, per folder and in total: tests, tests sending TestKit input, tests named after an
action, and how many of those send TestKit input. --list names the action tests that do not.
Exit status 0 (a measurement, not a gate).
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from function_lengths import functions_of  # noqa: E402

ACTION_WORDS = {
    "Click", "Clicks", "Clicked", "Clicking", "Dbl", "Double",
    "Type", "Types", "Typed", "Typing",
    "Key", "Keys", "Keyboard", "Keystroke",
    "Drag", "Drags", "Dragged", "Dragging",
    "Drop", "Drops", "Dropped",
    "Press", "Presses", "Pressed", "Pressing",
    "Select", "Selects",
    "Enter", "Escape", "Esc", "Tab", "Shortcut", "Shortcuts", "Arrow", "Arrows",
    "Wheel", "Scroll", "Scrolls", "Mouse", "Hover", "Paste",
}
INPUT_CALLS = (
    "Click", "DblClick", "MouseDown", "MouseUp", "MouseMove", "Wheel",
    "SystemMouseDown", "SystemMouseUp", "SystemMouseMove", "SystemClick",
    "KeyDown", "KeyUp", "Key",
)
# (word, the word before it or None, the word after it or None): the word is then no action.
NOUNS = [
    ("Type", {"Field", "Graphic", "Data", "Column", "Value", "Blob", "Cell", "Kind", "File", "Var", "Mime"}, None),
    ("Key", None, {"Field", "Fields", "Value", "Values"}),
    ("Key", {"Lookup", "Primary", "Sort", "Unique", "Grid", "List"}, None),
    ("Drop", None, {"Down", "Downs"}),
    # a record's, a registry's or a table's key, not a key pressed
    ("Key", {"By", "Group", "Bare", "No", "Whose", "Editors", "Record"}, None),
    ("Keys", {"By", "Group", "Old", "Missing", "Their"}, None),
    ("Type", {"By", "Wrong", "Grid"}, None),
    # the scroll bars' state and the options named RowSelect and InvertSelect
    ("Scroll", None, {"Info", "Bar", "Bars", "Positions"}),
    ("Select", {"Row", "Invert"}, None),
    ("Tab", None, {"Captions", "Scroll", "Keeps"}),
    ("Scroll", {"Tab"}, None),
    # arrows drawn (a button's, the indicator's, the drag marks) and the arrow cursor, not
    # the arrow keys
    ("Arrow", {"Else", "Indicator", "The"}, None),
    ("Arrow", None, {"Button", "Buttons", "Cursor"}),
    ("Arrows", {"Both", "Its", "The"}, None),
    # a clipboard text parsed, not pasted by a person
    ("Paste", None, {"Splits"}),
    # dropped as discarded, not as the end of a drag
    ("Dropped", {"Is", "Are", "Not"}, None),
    ("Dropped", None, {"But"}),
    ("Drops", None, {"Its"}),
]
# Tests whose action word names a thing in a way the rules above can't tell apart; each with why.
NOT_ACTIONS = {
    "StoreFixture.KeysAreNormalised": "the keys of a stored layout",
    "LookupKeyTest.TheKeyIsEditableOnlyWhenEveryKeyFieldIs": "the lookup column's key field",
    "DBGridFixture.DeletingByPositionChecksTheKey": "the record's key",
    "RefreshTest.AKeyTakenByAnotherRecordShowsBothRecordsInsteadOfHidingOne": "the record's key",
    "CheckEditClass.GlyphImageByStateAndPressForStripsOfSixAndThree": "the pressed state's glyph in a strip",
    "SortFixture.EqualKeysTakeTheSameOrderFromAnyStartingOrder": "the sort keys",
    "SortFixture.AComparisonHandlerReplacesTheKeys": "the sort keys",
    "SortFixture.ListsOfOneNodeAreNotAskedForKeys": "the sort keys",
    "SortFixture.AFailingKeyKeepsTheOrderAndTheCursor": "a sort key",
    "SyntaxMemoTest.SetPosClampsAndScrollsTheCaretIntoView": "the memo's SetPos",
    "SyntaxMemoKeysTest.FindSelectsTheMatchAndMovesFromPastIt": "the memo's search; its menu items are pressed in WindowCommands",
}
TEST_HEAD = re.compile(r"^\s*TEST(?:_F|_P)?\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")


def words(name):
    out = []
    for part in name.split("_"):
        out += re.findall(r"[A-Z]+(?=[A-Z][a-z]|\d|\b)|[A-Z]?[a-z]+|[A-Z]+|\d+", part)
    return out


def is_action(name):
    ws = words(name)
    for k, w in enumerate(ws):
        if w not in ACTION_WORDS:
            continue
        before = ws[k - 1] if k else ""
        after = ws[k + 1] if k + 1 < len(ws) else ""
        if any(w == n and ((b and before in b) or (a and after in a)) for n, b, a in NOUNS):
            continue
        return True
    return False


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def test_headers(path, seen=None):
    """The tests' own headers a file includes ("tests/..."), followed through their includes."""
    seen = set() if seen is None else seen
    with open(path, encoding="utf-8", errors="replace") as f:
        for inc in re.findall(r'^\s*#\s*include\s+"(tests/[^"]+\.h)"', f.read(), re.M):
            header = os.path.join(ROOT, inc)
            if header not in seen and os.path.isfile(header):
                seen.add(header)
                test_headers(header, seen)
    return sorted(seen)


def scan(path):
    """[(suite, name, calls TestKit input)] for the tests of one file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        source = f.read()
    plain = re.search(r"using\s+namespace\s+TestKit\s*;", source) is not None
    calls = "|".join(INPUT_CALLS)
    direct = re.compile(r"TestKit\s*::\s*(?:%s)\s*\(" % calls)
    unqualified = re.compile(r"(?<![\w.>:])(?:%s)\s*\(" % calls)

    def sends(body):
        return bool(direct.search(body) or (plain and unqualified.search(body)))

    tests, helpers = [], {}
    for file in [path] + test_headers(path):
        for _, _, name, body in functions_of(file, with_bodies=True):
            m = TEST_HEAD.match(body)
            if m and file == path:
                tests.append((m.group(1), m.group(2), body[m.end():]))
            elif not m:
                short = name.split("::")[-1]
                helpers.setdefault(short, []).append(body)
    # Helpers that send input, followed through helpers calling helpers.
    sending = {h for h, bs in helpers.items() if any(sends(b) for b in bs)}
    changed = True
    while changed:
        changed = False
        for h, bs in helpers.items():
            if h in sending:
                continue
            if any(re.search(r"(?<![\w])%s\s*\(" % re.escape(s), b) for b in bs for s in sending):
                sending.add(h)
                changed = True
    result = []
    for suite, name, body in tests:
        via = sends(body) or any(re.search(r"(?<![\w])%s\s*\(" % re.escape(s), body) for s in sending)
        result.append((suite, name, via))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="+", metavar="FOLDER")
    parser.add_argument("--list", action="store_true", help="name the action tests sending no TestKit input")
    args = parser.parse_args()
    total = [0, 0, 0, 0]
    for folder in args.folders:
        if not os.path.isdir(folder):
            print(f"{folder}: not a folder", file=sys.stderr)
            return 2
        counts = [0, 0, 0, 0]
        missing = []
        for root, _, files in os.walk(folder):
            for fname in sorted(files):
                if not fname.endswith((".cpp", ".cc")):
                    continue
                path = os.path.join(root, fname)
                for suite, name, via in scan(path):
                    action = is_action(name) and f"{suite}.{name}" not in NOT_ACTIONS
                    counts[0] += 1
                    counts[1] += via
                    counts[2] += action
                    counts[3] += action and via
                    if action and not via:
                        missing.append(f"{path}: {suite}.{name}")
        share = f"{100 * counts[3] / counts[2]:.0f} %" if counts[2] else "-"
        print(f"{folder}: {counts[0]} tests, {counts[1]} send TestKit input; "
              f"{counts[2]} named after a user action, {counts[3]} of them send TestKit input ({share})")
        if args.list:
            for m in missing:
                print("  " + m)
        total = [a + b for a, b in zip(total, counts)]
    if len(args.folders) > 1:
        share = f"{100 * total[3] / total[2]:.0f} %" if total[2] else "-"
        print(f"total: {total[0]} tests, {total[1]} send TestKit input; "
              f"{total[2]} named after a user action, {total[3]} of them send TestKit input ({share})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
