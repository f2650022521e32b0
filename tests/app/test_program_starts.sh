#!/usr/bin/env bash
# The program itself, as tools/run.sh builds and starts it (linked with its start order and
# without what nothing calls): on a fresh copy of the shipped database it shows its main window
# painted, says so through the start-up probe, and ends cleanly.
#   test_program_starts.sh PROGRAM DATABASE
set -euo pipefail
program=$1 database=$2
source "$(dirname "$0")/../common/scratch_home.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data"
cp "$database" "$dir/data/vys.mdb"
cd "$dir/data"
# A new user's home, with a runtime folder: without one Qt makes its own in /tmp.
karomil_scratch_home "$dir"
status=0
QT_QPA_PLATFORM=offscreen KAROMIL_STARTUP_PROBE=9 "$program" 9>"$dir/probe" || status=$?
if [ "$status" -ne 0 ] || ! grep -q '^shown' "$dir/probe"; then
  echo "FAILED: the program ended with status $status; its probe said: '$(cat "$dir/probe")'" >&2
  exit 1
fi
echo "1 passed, 0 failed"
