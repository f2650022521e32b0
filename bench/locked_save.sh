#!/usr/bin/env bash
# How long the card editor takes to answer OK while another program holds the database: the
# time from the click on OK to the "Zkusit znovu"/"Zrušit" box, measured on the real program
# under a virtual X display with a window manager, with the program and two busy loops sharing
# the same two cores (a loaded two-core machine). The other program is the sqlite3 shell holding
# "BEGIN EXCLUSIVE", so the program can neither write nor read the file. After each box,
# "Zrušit" is clicked and the card is checked to be still open with what was typed into it.
#
#   bench/locked_save.sh [BUILD_DIR [RUNS [CORES [edit|new]]]]   (defaults: build 5 0,1 edit)
#
# "edit" changes the pupil's name of the card there is, "new" makes a card with a name and a
# teacher.
#
# Needs only what tools/deps.sh installs (Xvfb, openbox, xdotool, sqlite3; the pictures are
# taken with python3-pil's screen grab). Prints one line per run. Everything it writes lies in a
# scratch folder of its own, removed at the end: the pictures (the first box, and the card after
# "Zrušit") go where KAROMIL_SHOT_DIR says, when it is set.
set -euo pipefail

build=$(realpath "${1:-build}")
runs=${2:-5}
cores=${3:-0,1}
mode=${4:-edit}
prog=$build/app/karomil
db=$build/data/vys.mdb
for tool in Xvfb openbox xdotool sqlite3 taskset awk; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
# Debian's own interpreter, the one python3-pil is installed for.
python=/usr/bin/python3
"$python" -c 'from PIL import ImageGrab' 2>/dev/null || { echo "missing: python3-pil" >&2; exit 2; }
[ -x "$prog" ] && [ -f "$db" ] || { echo "build karomil and karomil_data in $build first" >&2; exit 2; }

source "$(dirname "$0")/../tests/common/scratch_home.sh"
work=$(mktemp -d)
shots=${KAROMIL_SHOT_DIR:-$work}
mkdir -p "$shots"
pids=()
cleanup() {
  exec 7>&- 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server and the window manager in a home of their own; the server picks a free display.
mkfifo "$work/display"
(karomil_scratch_home "$work/x" && exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1) &
pids+=($!)
read -r number <"$work/display" || true
[ -n "$number" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 2; }
export DISPLAY=:$number
(karomil_scratch_home "$work/x" && exec openbox >"$work/openbox.log" 2>&1) &
pids+=($!)
sleep 1

# Two busy loops on the program's cores.
for _ in 1 2; do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  pids+=($!)
done

now() { date +%s.%N; }
# shot FILE: a picture of the whole virtual screen.
shot() {
  "$python" -c 'import sys
from PIL import ImageGrab
ImageGrab.grab(xdisplay=sys.argv[1]).save(sys.argv[2])' "$DISPLAY" "$1"
}
# Waits (up to a minute) for a visible window whose name matches; prints its id.
window() {
  local until=$((SECONDS + 60)) w
  while [ $SECONDS -lt $until ]; do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.02
  done
  echo "no window $1" >&2
  return 1
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

for run in $(seq 1 "$runs"); do
  dir=$work/run$run
  mkdir -p "$dir"
  cp "$db" "$dir/vys.mdb"
  sqlite3 "$dir/vys.mdb" "INSERT INTO vysvedceni (SkolniRok, Trida, Jmeno, Ucitel) VALUES ('2026/2027', '1.A', 'Novák Jan', 'Horová');"
  (cd "$dir" && karomil_scratch_home "$dir" &&
    exec env LSAN_OPTIONS=detect_leaks=0 taskset -c "$cores" "$prog" >"$dir/program.log" 2>&1) &
  program=$!
  pids+=($program)

  main=$(window "^Program pro tisk vysvědčení KAROMIL$")
  sleep 2
  if [ "$mode" = new ]; then
    click "$main" 58 125  # "Nové"
  else
    click "$main" 168 125  # "Oprava"
  fi
  card=$(window "^Vysvědčení$")
  sleep 2
  click "$card" 500 72  # the pupil's name
  if [ "$mode" = new ]; then
    xdotool type --delay 50 "Nová Eva $run"
    click "$card" 150 732  # the teacher
    xdotool type --delay 50 "Horová"
  else
    xdotool key --clearmodifiers End
    xdotool type --delay 50 " $run"
  fi
  sleep 1

  # The other program takes the file.
  rm -f "$dir/lock.in"
  mkfifo "$dir/lock.in"
  sqlite3 "$dir/vys.mdb" <"$dir/lock.in" >"$dir/lock.out" 2>&1 &
  holder=$!
  pids+=($holder)
  exec 7>"$dir/lock.in"
  echo "BEGIN EXCLUSIVE; SELECT 'locked';" >&7
  until grep -q locked "$dir/lock.out"; do sleep 0.05; done

  start=$(now)
  click "$card" 811 730  # OK
  box=$(window "^Uložení vysvědčení$")
  end=$(now)
  awk -v r="$run" -v s="$start" -v e="$end" 'BEGIN { printf "run %d: %.2f s from OK to the box\n", r, e - s }'
  sleep 1
  [ "$run" = 1 ] && shot "$shots/box.png"
  click "$box" 120 125  # "Zrušit"
  sleep 2
  if xdotool search --onlyvisible --name "^Vysvědčení$" >/dev/null; then
    echo "        Zrušit: back in the card"
  else
    echo "        Zrušit: the card is gone" >&2
  fi
  [ "$run" = 1 ] && shot "$shots/card-after-cancel.png"

  echo "ROLLBACK; .quit" >&7
  exec 7>&-
  wait "$holder" 2>/dev/null || true
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
done
[ -z "${KAROMIL_SHOT_DIR:-}" ] || echo "pictures: $KAROMIL_SHOT_DIR"
