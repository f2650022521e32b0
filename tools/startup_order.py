#!/usr/bin/env python3
"""Writes app/karomil-start.ld, the functions a start of the program runs, placed side by side,
and checks that a program linked with it has them there.

A start runs some 3,900 of the program's 38,000 functions, and they lie spread over all of its
seven and a half megabytes of code. The kernel reads code in blocks of sixteen pages around each
page touched, so a start made nearly the whole program resident. The release build compiles every
function into a section of its own, named .text.<mangled name> (CMakeLists.txt), and the
program's link places the sections this script lists before the rest of the code
(app/CMakeLists.txt): a start then keeps a fraction of the code resident instead of most of it.

The list comes from a run of the program under valgrind's callgrind until its main window has
been painted (the start-up probe of bench/bench_startup.cpp ends it there), on a fresh copy of the
shipped database, and names every function of the program that ran and lies in a section of its
own. The sections are taken from the map the program's link writes beside it (PROGRAM.map), so
the list names exactly the sections of the build it is written from: functions of the system's
archives (SQLite, libjpeg) are compiled into one section per file and cannot be placed by name.
The list must be written from the build that links with it, the release build of tools/build.sh
(clang): another compiler inlines and names functions otherwise, and its list misses nearly half
of them. The release build's tests check that the list still matches the program (--check below);
when they say it does not, write it again:

  source tools/build.sh
  KAROMIL_BUILD_DIR=build-order KAROMIL_BENCH=OFF karomil_configure_build
  cmake -B build-order -DKAROMIL_START_ORDER=OFF
  KAROMIL_BUILD_DIR=build-order karomil_build karomil karomil_data
  QT_QPA_PLATFORM=offscreen tools/startup_order.py build-order/app/karomil build-order/data/vys.mdb

and commit app/karomil-start.ld. The program must be linked without the list
(KAROMIL_START_ORDER=OFF): valgrind names only the functions of the code section it knows, and
the list's functions lie in one of their own. A function the list lacks only lies elsewhere.

Usage: tools/startup_order.py PROGRAM DATABASE [OUTPUT]   (default OUTPUT: app/karomil-start.ld)
       tools/startup_order.py --check PROGRAM [LIST]     (default LIST: app/karomil-start.ld)
Writing needs valgrind and a display (DISPLAY, or QT_QPA_PLATFORM=offscreen); the check needs
binutils' nm and objdump only.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_LIST = os.path.join(ROOT, "app", "karomil-start.ld")

HEADER = """\
/* The functions a start of the program runs, placed before the rest of its code, so that a start
   touches a fraction of the code instead of pages all over the program. Written by
   tools/startup_order.py from the release build that links with it (app/CMakeLists.txt); its
   tests check that the two still match, and the script says how to write the list again. */
"""

# The share of the list's functions that must lie in the program's start section. A list written
# from the build itself places all of them; code that changed since moves or removes some.
CHECK_THRESHOLD = 0.90

REGENERATE = """\
Write the list again from this build (tools/startup_order.py says how) and commit it:
  source tools/build.sh
  KAROMIL_BUILD_DIR=build-order KAROMIL_BENCH=OFF karomil_configure_build
  cmake -B build-order -DKAROMIL_START_ORDER=OFF
  KAROMIL_BUILD_DIR=build-order karomil_build karomil karomil_data
  QT_QPA_PLATFORM=offscreen tools/startup_order.py build-order/app/karomil build-order/data/vys.mdb"""


def executed_functions(program, database):
    """The program's own functions that ran, in the order callgrind first names them."""
    with tempfile.TemporaryDirectory(prefix="karomil-order-") as folder:
        shutil.copy(database, os.path.join(folder, "vys.mdb"))
        out = os.path.join(folder, "callgrind.out")
        env = dict(os.environ, KAROMIL_STARTUP_PROBE="9")
        probe = os.open(os.devnull, os.O_WRONLY)
        os.dup2(probe, 9)
        subprocess.run(
            ["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no", "--compress-pos=no",
             "--callgrind-out-file=" + out, os.path.abspath(program)],
            cwd=folder, env=env, pass_fds=(9,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        os.close(9)
        os.close(probe)
        ours = os.path.realpath(program)
        names, seen = [], set()
        obj = callee_obj = None
        with open(out, errors="replace") as f:
            for line in f:
                if line.startswith("ob="):
                    obj = line[3:].strip()
                elif line.startswith("cob="):
                    callee_obj = line[4:].strip()
                elif line.startswith(("fn=", "cfn=")):
                    callee = line.startswith("cfn=")
                    where = (callee_obj or obj) if callee else obj
                    if callee:
                        callee_obj = None
                    # "'2" marks a recursion depth; the function is the same.
                    name = line.split("=", 1)[1].strip().split("'")[0]
                    if where and os.path.realpath(where) == ours and name not in seen:
                        seen.add(name)
                        names.append(name)
        return names


def linked_sections(map_file):
    """The names of the code sections a GNU ld map shows placed in the program."""
    found, placed = set(), False
    with open(map_file, errors="replace") as f:
        for line in f:
            if not placed:
                # Before this line the map lists the sections the link discarded.
                placed = line.startswith("Linker script and memory map")
                continue
            m = re.match(r" (\.text\.\S+)", line)
            if m:
                found.add(m.group(1))
    if not placed:
        sys.exit(map_file + " is not a map of GNU ld: the program's link writes one (app/CMakeLists.txt)")
    return found


def sections(names, linked):
    """The sections that hold the functions, those of the names that lie in a section of their own."""
    out, seen = [], set()
    for name in names:
        candidates = [name]
        # A constructor or destructor emitted under one of its two names has the other as an
        # alias, whose section is named after the first.
        for a, b in (("C1", "C2"), ("C2", "C1"), ("D1", "D2"), ("D2", "D1")):
            other = re.sub(a + r"(?=[EI])", b, name)
            if other != name:
                candidates.append(other)
        for candidate in candidates:
            section = ".text." + candidate
            if section in linked:
                if section not in seen:
                    seen.add(section)
                    out.append(section)
                break
    return out


def has_start_section(program):
    headers = subprocess.run(["objdump", "-h", program], capture_output=True, text=True, check=True).stdout
    return re.search(r"\s\.text\.start\s", headers) is not None


def write(program, database, output):
    if has_start_section(program):
        sys.exit(program + " is linked with the list: configure with -DKAROMIL_START_ORDER=OFF and build it again")
    map_file = program + ".map"
    if not os.path.exists(map_file):
        sys.exit(map_file + " is missing: the release build's link writes it (app/CMakeLists.txt)")
    listed = sections(executed_functions(program, database), linked_sections(map_file))
    with open(output, "w") as f:
        f.write(HEADER)
        f.write("SECTIONS\n{\n  .text.start :\n  {\n")
        for s in listed:
            f.write("    *(%s)\n" % s)
        f.write("  }\n}\nINSERT BEFORE .text;\n")
    print("%s: %d sections" % (output, len(listed)))


def listed_functions(list_file):
    """The function names of the list's sections, in its order."""
    with open(list_file) as f:
        return [m.group(1) for m in re.finditer(r"\*\(\.text\.(\S+?)\)", f.read())]


def start_range(program):
    """The addresses [first, end) of the program's start section, or None without one."""
    headers = subprocess.run(["objdump", "-h", program], capture_output=True, text=True, check=True).stdout
    m = re.search(r"\s\.text\.start\s+([0-9a-f]+)\s+([0-9a-f]+)\s", headers)
    if not m:
        return None
    size, first = int(m.group(1), 16), int(m.group(2), 16)
    return first, first + size


def function_addresses(program):
    """Every defined function symbol of the program with its addresses (a local name may recur)."""
    out = subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True, check=True).stdout
    addresses = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "tTwWiI":
            addresses.setdefault(parts[2], []).append(int(parts[0], 16))
    return addresses


def check(program, list_file):
    """Fails unless most of the list's functions lie in the program's start section."""
    names = listed_functions(list_file)
    if not names:
        sys.exit("%s names no function\n%s" % (list_file, REGENERATE))
    bounds = start_range(program)
    if bounds is None:
        sys.exit("%s has no start section: it is not linked with %s (app/CMakeLists.txt)" % (program, list_file))
    first, end = bounds
    addresses = function_addresses(program)
    missing = [n for n in names if not any(first <= a < end for a in addresses.get(n, ()))]
    placed = len(names) - len(missing)
    share = placed / len(names)
    summary = "%d of the %d functions of %s lie in the start section of %s (%.1f %%)" % (
        placed, len(names), list_file, program, 100 * share)
    if share < CHECK_THRESHOLD:
        absent = sum(1 for n in missing if n not in addresses)
        sys.exit("%s, under %d %%: the list no longer matches the program (of the others, %d are gone from it "
                 "and %d lie elsewhere in it), e.g.\n  %s\n%s" % (
                     summary, round(100 * CHECK_THRESHOLD), absent, len(missing) - absent,
                     "\n  ".join(missing[:5]), REGENERATE))
    print(summary)


def main():
    args = sys.argv[1:]
    if args and args[0] == "--check" and len(args) in (2, 3):
        check(args[1], args[2] if len(args) == 3 else DEFAULT_LIST)
    elif args and not args[0].startswith("-") and len(args) in (2, 3):
        write(args[0], args[1], args[2] if len(args) == 3 else DEFAULT_LIST)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
