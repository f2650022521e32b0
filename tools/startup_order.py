#!/usr/bin/env python3
"""Writes app/karomil-start.ld: the functions a start of the program runs, placed side by side.

A start runs some 2,500 of the program's 38,000 functions, and they lie spread over all of its
eight megabytes of code. The kernel reads code in blocks of sixteen pages around each page
touched, so a start made nearly the whole program resident. The release build compiles every
function into a section of its own (CMakeLists.txt), and the program's link places the sections
this script lists before the rest of the code (app/CMakeLists.txt): a start then keeps about a
megabyte and a half of code resident instead of six.

The list comes from a run of the program under valgrind's callgrind until its main window has
been painted (the start-up probe of bench/bench_startup.cpp ends it there), on a fresh copy of the
shipped database, and names every function of the program that ran. Run it again after larger
changes to the start; a name that no longer exists costs nothing, a function the list lacks only
lies elsewhere.

Usage: tools/startup_order.py PROGRAM DATABASE [OUTPUT]   (default OUTPUT: app/karomil-start.ld)
Needs valgrind and a display (DISPLAY, or QT_QPA_PLATFORM=offscreen). PROGRAM must be linked
without the list (configure the release build with -DKAROMIL_START_ORDER=OFF): valgrind names
only the functions of the code section it knows, and the list's functions lie in one of their own.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HEADER = """\
/* The functions a start of the program runs, placed before the rest of its code, so that a start
   touches a megabyte and a half of code instead of pages all over the program. Written by
   tools/startup_order.py; the release build links with it (app/CMakeLists.txt). */
"""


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


def sections(names):
    """The input sections that hold the functions (GCC's names under -ffunction-sections)."""
    out, seen = [], set()

    def add(section):
        if section not in seen:
            seen.add(section)
            out.append(section)

    for name in names:
        if name.startswith("0x") or not re.fullmatch(r"[A-Za-z0-9_.$]+", name):
            continue  # addresses without a symbol, "(below main)"
        if name.endswith(".cold"):
            # A function's rarely taken part lies in a section of its own.
            add(".text.unlikely." + name[: -len(".cold")])
            continue
        add(".text." + name)
        # A constructor or destructor is emitted once under one of its two names, the other an
        # alias: the section may be named after either.
        for a, b in (("C1", "C2"), ("C2", "C1"), ("D1", "D2"), ("D2", "D1")):
            other = re.sub(a + r"(?=[EI])", b, name)
            if other != name:
                add(".text." + other)
    return out


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[3] if len(sys.argv) == 4 else os.path.join(root, "app", "karomil-start.ld")
    headers = subprocess.run(["objdump", "-h", sys.argv[1]], capture_output=True, text=True, check=True).stdout
    if re.search(r"\s\.text\.start\s", headers):
        sys.exit(sys.argv[1] + " is linked with the list: configure with -DKAROMIL_START_ORDER=OFF and build it again")
    listed = sections(executed_functions(sys.argv[1], sys.argv[2]))
    with open(output, "w") as f:
        f.write(HEADER)
        f.write("SECTIONS\n{\n  .text.start :\n  {\n")
        for s in listed:
            f.write("    *(%s)\n" % s)
        f.write("  }\n}\nINSERT BEFORE .text;\n")
    print("%s: %d sections" % (output, len(listed)))


if __name__ == "__main__":
    main()
