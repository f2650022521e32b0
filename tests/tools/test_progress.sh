#!/usr/bin/env bash
# The progress line of tools/run.sh keeps up with the build: each step the build writes is shown
# before the next one comes (a reader that took the pipe in blocks would show nothing until the
# build ended), make's and ninja's forms alike, and "done." at the end.
set -euo pipefail
source "$1"
dir=$(mktemp -d)
reader=
trap '[ -n "$reader" ] && kill "$reader" 2>/dev/null; rm -rf "$dir"' EXIT
mkfifo "$dir/build"
show_progress <"$dir/build" >"$dir/shown" &
reader=$!
exec 3>"$dir/build"

# Waits for the text on the progress line; the bound is a hang's, never a guess of speed.
shown() {
  local i
  for ((i = 0; i < 6000; i++)); do
    grep -qF "$1" "$dir/shown" && return 0
    sleep 0.01
  done
  echo "FAILED: '$1' never shown while the build waited; shown: $(tr '\r' '|' <"$dir/shown")" >&2
  exit 1
}

echo "[1/4] Building CXX object a.o" >&3
shown "Building Karomil:  25 %"
echo "In file included from b.cpp: a warning" >&3
echo "[ 60%] Building CXX object b.o" >&3
shown "Building Karomil:  60 %"
echo "[4/4] Linking CXX executable app/karomil" >&3
shown "Building Karomil: 100 %"
exec 3>&-
wait "$reader"
reader=
shown "Building Karomil: done."
echo "1 passed, 0 failed"
