#!/usr/bin/env bash
# The start list's check (tools/startup_order.py --check) on the release program: it passes a
# list of the functions the program's start section holds and one that drifted a little from it,
# and fails, saying how to write the list again, when many of the list's functions are gone from
# the program, when they lie outside its start section (a list of another build, whose sections
# the link did not find), when the list lacks functions a start runs and when the program is not
# linked with a list at all; a list it writes is sorted by name and passes.
#   test_startup_order.sh PYTHON SCRIPT PROGRAM DATABASE UNLISTED_PROGRAM
set -euo pipefail
python=$1 script=$2 program=$3 database=$4 unlisted=$5
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0

# A list of the given function names, in the form the script writes.
list_of() {
  echo "SECTIONS { .text.start : {"
  sed 's/.*/    *(.text.&)/'
  echo "} } INSERT BEFORE .text;"
}

# Functions of the program inside its start section and outside it, by address (nm prints them
# zero-padded to one width, so the text compares as the number).
read -r first end < <(objdump -h "$program" |
  awk '$2 == ".text.start" { print $4, $3 }')
first=$(printf '%016x' $((16#$first)))
end=$(printf '%016x' $((16#$first + 16#$end)))
nm --defined-only "$program" | awk -v first="$first" -v end="$end" -v dir="$dir" '
  $2 ~ /^[tTW]$/ && ($1 "") >= first && ($1 "") < end { print $3 > (dir "/placed") }
  $2 == "T" && ($1 "") >= end { print $3 > (dir "/elsewhere-names") }'
sort -u -o "$dir/placed" "$dir/placed"
total=$(wc -l <"$dir/placed")
if [ "$total" -lt 100 ]; then
  echo "FAILED: the start section of $program holds only $total functions" >&2
  exit 1
fi
list_of <"$dir/placed" >"$dir/matching"
# The matching list with a name no program has after every Nth.
drifted() { awk -v n="$1" '{ print } NR % n == 0 { print "_Z7missingv" NR }' "$dir/placed" | list_of; }
drifted 20 >"$dir/drift5"    # a twentieth more, gone from the program
drifted 5 >"$dir/drift17"    # a fifth more, a sixth of the list
# The matching list without every 50th name: functions the start runs.
awk 'NR % 50 == 0' "$dir/placed" >"$dir/dropped"
grep -vxF -f "$dir/dropped" "$dir/placed" | list_of >"$dir/lacking"
head -n "$total" "$dir/elsewhere-names" | list_of >"$dir/elsewhere"
list_of </dev/null >"$dir/empty"

# case PROGRAM LIST EXPECTED_STATUS TEXT...: the check's status and the texts its output holds.
case_() {
  local name=$1 prog=$2 lst=$3 want=$4 status=0 text
  shift 4
  "$python" "$script" --check "$prog" "$database" "$lst" >"$dir/out" 2>&1 || status=$?
  local got=pass
  [ "$status" -eq 0 ] || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAILED: $name: expected the check to $want, it ended with $status: $(cat "$dir/out")" >&2
    failed=1
    return
  fi
  for text in "$@"; do
    if ! grep -qF -- "$text" "$dir/out"; then
      echo "FAILED: $name: the check's output lacks '$text': $(cat "$dir/out")" >&2
      failed=1
    fi
  done
}

regenerate="tools/startup_order.py build/app/karomil build/data/vys.mdb"
case_ "list of the program's own start" "$program" "$dir/matching" pass "$total of the $total functions"
case_ "5 % gone" "$program" "$dir/drift5" pass "$total of the $((total + total / 20)) functions"
case_ "17 % gone" "$program" "$dir/drift17" fail "under 90 %" "no longer matches" "_Z7missingv5" "$regenerate"
case_ "functions outside the start section" "$program" "$dir/elsewhere" fail "0 of the $total functions" \
  "0 are gone from it and $total lie elsewhere in it" "$regenerate"
case_ "start functions missing from the list" "$program" "$dir/lacking" fail "the list lacks functions a start runs" \
  "$regenerate"
if ! sed -n 's/^  //p' "$dir/out" | grep -qxF -f "$dir/dropped"; then
  echo "FAILED: the check names none of the start functions left out of the list: $(cat "$dir/out")" >&2
  failed=1
fi
case_ "empty list" "$program" "$dir/empty" fail "names no function" "$regenerate"
case_ "program without a start list" "$unlisted" "$dir/matching" fail "has no start section"

# A list written from the program names its sections sorted by name, each once, so that a rewrite
# changes only the lines of functions that came or went; the check takes it.
if "$python" "$script" "$program" "$database" "$dir/written" >"$dir/out" 2>&1; then
  sed -n 's/^    \*(\.text\.\(.*\))$/\1/p' "$dir/written" >"$dir/written-names"
  if [ "$(wc -l <"$dir/written-names")" -lt 100 ] || ! LC_ALL=C sort -c -u "$dir/written-names" 2>"$dir/out"; then
    echo "FAILED: the written list is not sorted by name, each once: $(cat "$dir/out")" >&2
    failed=1
  fi
  case_ "the written list" "$program" "$dir/written" pass "functions of $dir/written"
else
  echo "FAILED: writing the list failed: $(cat "$dir/out")" >&2
  failed=1
fi

[ "$failed" -eq 0 ] || exit 1
echo "9 passed, 0 failed"
