#!/usr/bin/env bash
# The program itself, as tools/run.sh builds and starts it (linked with its start order and
# without what nothing calls): on a fresh copy of the shipped database it shows its main window
# painted, says so through the start-up probe, and ends cleanly.
#   test_program_starts.sh PROGRAM DATABASE
set -euo pipefail
program=$1 database=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/home" "$dir/data"
cp "$database" "$dir/data/vys.mdb"
cd "$dir/data"
status=0
HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share" \
  QT_QPA_PLATFORM=offscreen KAROMIL_STARTUP_PROBE=9 "$program" 9>"$dir/probe" || status=$?
if [ "$status" -ne 0 ] || ! grep -q '^shown' "$dir/probe"; then
  echo "FAILED: the program ended with status $status; its probe said: '$(cat "$dir/probe")'" >&2
  exit 1
fi
echo "1 passed, 0 failed"
