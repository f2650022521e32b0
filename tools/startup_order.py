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
shipped database in a fresh home of its own (never that of whoever runs the script), and names
every function of the program that ran and lies in a section of its own, sorted by name so that a
rewrite changes only the lines of the functions that came or went. The sections are taken from the
map the program's link writes beside it (PROGRAM.map), so the list names exactly the sections of
the build it is written from: functions of the system's archives (SQLite, libjpeg) are compiled
into one section per file and cannot be placed by name. The list must be written from the build
that links with it, the release build of tools/build.sh (clang): another compiler inlines and
names functions otherwise, and its list misses nearly half of them. valgrind names only the
functions of the section called .text, so a program linked with a list runs under it as a copy
whose section table names all of its code .text (the same code at the same addresses; the loader
reads no section table).

The release build's tests check the list against the program both ways (--check below): the
list's functions lie in the program's start section and still run at a start, and every function
a start runs that can be placed is on the list. When they say the list no longer matches, write
it again from the release build and link the program with it:

  bash tools/build.sh karomil karomil_data
  tools/startup_order.py build/app/karomil build/data/vys.mdb
  bash tools/build.sh karomil
  ctest --test-dir build -R 'app_start_list_matches|tools_startup_order'

and commit app/karomil-start.ld. A function the list lacks only lies elsewhere: a start then
touches its page too.

Usage: tools/startup_order.py PROGRAM DATABASE [OUTPUT]           (default OUTPUT: app/karomil-start.ld)
       tools/startup_order.py --check PROGRAM DATABASE [LIST]     (default LIST: app/karomil-start.ld)
Both need valgrind; the start runs on Qt's off-screen platform unless QT_QPA_PLATFORM names
another.
"""

import functools
import os
import re
import shutil
import struct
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

# The share of the list's functions that must lie in the program's start section and run at a
# start. A list written from the build itself places all of them; code that changed since moves,
# removes or no longer runs some.
CHECK_THRESHOLD = 0.90

REGENERATE = """\
Write the list again from this build (tools/startup_order.py says how) and commit it:
  bash tools/build.sh karomil karomil_data
  tools/startup_order.py build/app/karomil build/data/vys.mdb
  bash tools/build.sh karomil"""


def section_headers(f):
    """The section headers of an ELF file of 64 bits, little-endian: name -> (where the header
    lies in the file, address, offset, size)."""
    f.seek(0)
    head = f.read(64)
    if head[:4] != b"\x7fELF" or head[4] != 2 or head[5] != 1:
        sys.exit(f.name + " is no ELF program of 64 bits, little-endian")
    (table,) = struct.unpack_from("<Q", head, 0x28)
    entry_size, count, names_index = struct.unpack_from("<HHH", head, 0x3A)
    f.seek(table)
    raw = f.read(entry_size * count)
    entries = [struct.unpack_from("<IIQQQQ", raw, i * entry_size) for i in range(count)]
    f.seek(entries[names_index][4])
    names = f.read(entries[names_index][5])
    headers = {}
    for i, (name, _, _, address, offset, size) in enumerate(entries):
        headers[names[name:names.index(b"\0", name)].decode()] = (table + i * entry_size, address, offset, size)
    return headers


def runnable_copy(program, folder):
    """The program to run under valgrind. A program linked with a list is copied into folder with
    its section table naming the start section and the rest of the code one .text, which valgrind
    then names all of; the program's neighbours are linked beside the copy, so that the start finds
    the files it reads beside the program."""
    if start_section(program) is None:
        return os.path.abspath(program)
    home = os.path.dirname(os.path.abspath(program))
    copy = os.path.join(folder, os.path.basename(program))
    os.mkdir(folder)
    for entry in os.listdir(home):
        if entry != os.path.basename(program):
            os.symlink(os.path.join(home, entry), os.path.join(folder, entry))
    shutil.copy2(program, copy)
    with open(copy, "r+b") as f:
        headers = section_headers(f)
        _, start, start_offset, _ = headers[".text.start"]
        where, text, text_offset, text_size = headers[".text"]
        if start > text or start - start_offset != text - text_offset:
            sys.exit("the start section of %s does not lie before the rest of its code" % program)
        f.seek(where + 16)
        f.write(struct.pack("<QQQ", start, start_offset, text + text_size - start))
    return copy


def in_scratch_home(folder, command):
    """command, run in the home of a new user inside folder, laid out as the tests lay it out
    (tests/common/scratch_home.sh) with every folder the start may write into: the start cleans
    the leftovers of saves in the user's documents and settings, and valgrind keeps its pipes in
    the temporary folder, so a start recorded with the home of whoever runs the script reached
    into theirs. The folder goes with the rest of the run."""
    helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "common", "scratch_home.sh")
    return ["bash", "-c", 'source "$0" && karomil_scratch_home "$1" && shift && exec "$@"', helper, folder] + command


def executed_functions(program, database):
    """The program's own functions that ran, in the order callgrind first names them."""
    if shutil.which("valgrind") is None:
        sys.exit("valgrind is missing: the start's functions are recorded under its callgrind (tools/deps.sh)")
    with tempfile.TemporaryDirectory(prefix="karomil-order-") as folder:
        shutil.copy(database, os.path.join(folder, "vys.mdb"))
        runnable = runnable_copy(program, os.path.join(folder, "program"))
        out = os.path.join(folder, "callgrind.out")
        env = dict(os.environ, KAROMIL_STARTUP_PROBE="9")
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
        probe = os.open(os.devnull, os.O_WRONLY)
        os.dup2(probe, 9)
        subprocess.run(
            in_scratch_home(folder, ["valgrind", "--tool=callgrind", "--demangle=no", "--compress-strings=no",
                                     "--compress-pos=no", "--callgrind-out-file=" + out, runnable]),
            cwd=folder, env=env, pass_fds=(9,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        os.close(9)
        os.close(probe)
        ours = os.path.realpath(runnable)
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


def names_of(name):
    """The name and its aliases: a constructor or destructor emitted under one of its two names
    has the other as an alias, whose section is named after the first."""
    out = [name]
    for a, b in (("C1", "C2"), ("C2", "C1"), ("D1", "D2"), ("D2", "D1")):
        other = re.sub(a + r"(?=[EI])", b, name)
        if other != name:
            out.append(other)
    return out


def sections(names, linked):
    """The sections that hold the functions, those of the names that lie in a section of their own."""
    out, seen = [], set()
    for name in names:
        for candidate in names_of(name):
            section = ".text." + candidate
            if section in linked:
                if section not in seen:
                    seen.add(section)
                    out.append(section)
                break
    return out


@functools.lru_cache(maxsize=None)
def start_section(program):
    """The program's start section as (first address, size), None without one. The section table
    is read once per program (the check asks for it when it copies the program to run and when it
    finds the section's functions), with the reader the copy uses."""
    with open(program, "rb") as f:
        entry = section_headers(f).get(".text.start")
    return None if entry is None else (entry[1], entry[3])


def program_map(program):
    map_file = program + ".map"
    if not os.path.exists(map_file):
        sys.exit(map_file + " is missing: the release build's link writes it (app/CMakeLists.txt)")
    return map_file


def started_sections(program, database):
    """The sections of the functions a start of the program runs that lie in a section of their
    own, in the order they first ran."""
    return sections(executed_functions(program, database), linked_sections(program_map(program)))


def write(program, database, output):
    # By name, not in the order the start ran them: callgrind's dump names them in an order that
    # varies from run to run, so each rewrite changed most of the file's lines where a few
    # functions came or went. The start touches the block as a whole; the order within it
    # matters little.
    listed = sorted(started_sections(program, database))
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


def function_addresses(program):
    """Every defined function symbol of the program with its addresses (a local name may recur)."""
    out = subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True, check=True).stdout
    addresses = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "tTwWiI":
            addresses.setdefault(parts[2], []).append(int(parts[0], 16))
    return addresses


def check(program, database, list_file):
    """Compares the list with the program both ways. Fails unless most of the list's functions lie
    in the program's start section and run at a start, or when a start runs a function the list
    lacks."""
    names = listed_functions(list_file)
    if not names:
        sys.exit("%s names no function\n%s" % (list_file, REGENERATE))
    bounds = start_section(program)
    if bounds is None:
        sys.exit("%s has no start section: it is not linked with %s (app/CMakeLists.txt)" % (program, list_file))
    first, end = bounds[0], bounds[0] + bounds[1]
    addresses = function_addresses(program)
    missing = [n for n in names if not any(first <= a < end for a in addresses.get(n, ()))]
    placed = len(names) - len(missing)
    summary = "%d of the %d functions of %s lie in the start section of %s (%.1f %%)" % (
        placed, len(names), list_file, program, 100 * placed / len(names))
    if placed / len(names) < CHECK_THRESHOLD:
        absent = sum(1 for n in missing if n not in addresses)
        sys.exit("%s, under %d %%: the list no longer matches the program (of the others, %d are gone from it "
                 "and %d lie elsewhere in it), e.g.\n  %s\n%s" % (
                     summary, round(100 * CHECK_THRESHOLD), absent, len(missing) - absent,
                     "\n  ".join(missing[:5]), REGENERATE))
    # The other way: what a start runs.
    started = [s[len(".text."):] for s in started_sections(program, database)]
    listed, ran, elsewhere = set(names), set(started), set(missing)
    lacking = [n for n in started if not any(a in listed for a in names_of(n))]
    idle = [n for n in names if n not in elsewhere and not any(a in ran for a in names_of(n))]
    summary += ", %d of them no longer run at a start; a start runs %d functions that can be placed, %d of them " \
        "not on the list" % (len(idle), len(started), len(lacking))
    if lacking:
        sys.exit("%s: the list lacks functions a start runs, e.g.\n  %s\n%s" % (
            summary, "\n  ".join(lacking[:10]), REGENERATE))
    if (placed - len(idle)) / len(names) < CHECK_THRESHOLD:
        sys.exit("%s: under %d %% of the list's functions run at a start, the list no longer matches the program, "
                 "e.g.\n  %s\n%s" % (summary, round(100 * CHECK_THRESHOLD), "\n  ".join(idle[:5]), REGENERATE))
    print(summary)


def main():
    args = sys.argv[1:]
    if args and args[0] == "--check" and len(args) in (3, 4):
        check(args[1], args[2], args[3] if len(args) == 4 else DEFAULT_LIST)
    elif args and not args[0].startswith("-") and len(args) in (2, 3):
        write(args[0], args[1], args[2] if len(args) == 3 else DEFAULT_LIST)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
