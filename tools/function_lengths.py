#!/usr/bin/env python3
"""Lists the longest functions of each folder given, and how many reach a threshold.

A small brace-matching scanner, not a compiler: comments, string and character literals are
blanked first; then, outside any function, a "{" whose head (the text since the last ";", "{" or
"}" of that scope) holds a balanced parameter list and is no class, struct, union, enum or
namespace opens a function body (free functions, member functions defined in a class, and
constructors with their initialiser lists). Braces inside parentheses (tables passed to a
macro) and lambdas inside a function count with what holds them. A function's length is its
lines from the first line of its head to its closing brace.

Usage: tools/function_lengths.py [--threshold N] [--top K] FOLDER...
Prints, per folder: functions scanned, how many have N lines or more, and the K longest.
Exit status 0 (a measurement, not a gate).
"""

import argparse
import os
import re
import sys

SUFFIXES = (".cpp", ".cc", ".h", ".hpp")
NOT_FUNCTION = re.compile(r"^\s*(template\s*<.*>\s*)?(class|struct|union|enum|namespace|extern)\b", re.DOTALL)


def blank(text):
    """Comments and literals become spaces; line breaks stay, so line numbers hold."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and re.match(r"[0-9A-Fa-f]", text[i + 1 : i + 2]) and re.search(r"\b0?[xXbB]?[0-9A-Fa-f']+$", text[max(0, i - 40) : i]):  # a digit separator: 1'000
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else " ")
            i = j
        elif c == "#" and (i == 0 or text[i - 1] == "\n"):
            # A preprocessor line (with its continuations) is no code of a function head.
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                    break
                if text[k - 1] != "\\":
                    break
                j = k + 1
            out.append(re.sub(r"[^\n]", " ", text[i:k]))
            i = k
        else:
            out.append(c)
            i += 1
    return "".join(out)


def skip_macros(head):
    """The offset past leading all-capital macro invocations without a semicolon (KAROMIL_CLASS(...))."""
    pos = 0
    while True:
        m = re.match(r"\s*[A-Z][A-Z0-9_]*\s*\(", head[pos:])
        if not m:
            return pos
        depth, j = 0, pos + m.end() - 1
        while j < len(head):
            depth += {"(": 1, ")": -1}.get(head[j], 0)
            if depth == 0:
                break
            j += 1
        if j >= len(head) or not head[j + 1 :].strip():
            return pos  # the macro is the head itself: TEST(Suite, Name) {
        pos = j + 1


def function_name(head):
    depth = 0
    for k, ch in enumerate(head):
        if ch == "(":
            if depth == 0:
                m = re.search(r"((?:[A-Za-z_~][\w]*\s*(?:<[^;{}()]*>)?\s*::\s*)*(?:operator\s*\S+|~?[A-Za-z_]\w*))\s*$", head[:k])
                return re.sub(r"\s+", "", m.group(1)) if m else "?"
            depth += 1
        elif ch == ")":
            depth -= 1
    return "?"


def functions_of(path, with_bodies=False):
    """(lines, first line, name) of each function of the file; with_bodies adds its blanked text."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = blank(f.read())
    result = []
    head_start = 0  # offset where the current head begins
    paren = 0
    stack = []  # for each open brace: "function", "scope" or "other"
    in_function = 0
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if in_function:
            if c == "{":
                stack.append("other")
            elif c == "}":
                kind = stack.pop()
                if kind == "function":
                    in_function = 0
                    start_line = text.count("\n", 0, fstart) + 1
                    end_line = text.count("\n", 0, i) + 1
                    entry = (end_line - start_line + 1, start_line, fname)
                    result.append(entry + (text[fstart : i + 1],) if with_bodies else entry)
                    head_start = i + 1
            i += 1
            continue
        if c == "(":
            paren += 1
        elif c == ")":
            paren = max(0, paren - 1)
        elif c == ";" and paren == 0:
            head_start = i + 1
        elif c == "{":
            head_start += skip_macros(text[head_start:i])
            head = text[head_start:i]
            stripped = head.strip()
            prev = stripped[-1:] if stripped else ""
            is_init_brace = bool(re.search(r"\)\s*(noexcept\s*)?:", stripped)) and re.search(r"[\w>]$", stripped) and not re.search(r"\)\s*(const|noexcept|override|final|mutable)?\s*$", stripped)
            if paren > 0 or prev in ("=", ",") or stripped.endswith("return") or is_init_brace:
                # a braced argument, an initialiser or a constructor's member initialiser list:
                # skip to its end as one lump
                depth, j = 0, i
                while j < n:
                    if text[j] == "{":
                        depth += 1
                    elif text[j] == "}":
                        depth -= 1
                        if depth == 0:
                            break
                    j += 1
                i = j + 1
                continue
            if "(" in stripped and not NOT_FUNCTION.match(stripped) and ")" in stripped:
                stack.append("function")
                in_function = 1
                lead = len(head) - len(head.lstrip())
                fstart = head_start + lead
                fname = function_name(stripped)
            else:
                stack.append("scope")
                head_start = i + 1
        elif c == "}":
            if stack:
                stack.pop()
            head_start = i + 1
        i += 1
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="+", metavar="FOLDER")
    parser.add_argument("--threshold", type=int, default=150, help="lines from which a function counts as long")
    parser.add_argument("--top", type=int, default=10, help="how many of the longest to list")
    args = parser.parse_args()
    for folder in args.folders:
        if not os.path.isdir(folder):
            print(f"{folder}: not a folder", file=sys.stderr)
            return 2
        found = []
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if name.endswith(SUFFIXES) and os.path.isfile(path):
                found += [(length, f"{path}:{line}", fname) for length, line, fname in functions_of(path)]
        found.sort(key=lambda f: (-f[0], f[1]))
        long_ones = sum(1 for f in found if f[0] >= args.threshold)
        print(f"{folder}: {len(found)} functions, {long_ones} of {args.threshold} lines or more")
        for length, where, fname in found[: args.top]:
            print(f"  {length:5d}  {fname}  {where}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
