#!/usr/bin/env bash
# show_progress: reads a build's output (make's "[ 45%]" or ninja's "[12/345]" lines) and shows
# it as one line "Building Karomil:  45 %" rewritten in place, ending with "done." (sourced by
# tools/run.sh). The shell reads the pipe a line at a time as the build writes it, so the line
# keeps up with the build (awk reads a pipe in blocks and lagged it by many steps). A build with
# nothing to do shows nothing.
show_progress() {
  local line last=-1 p built total
  while IFS= read -r line; do
    p=
    # The build tree's own check before every build ("[0/2] Re-checking globbed directories...")
    # and its regeneration count the steps of that check, not of the build: an up-to-date build
    # would flash " 0 %" and a regenerating one "50 %" before its first step.
    if [[ $line == *"] Re-checking globbed directories..." || $line == *"] Re-running CMake..." ]]; then
      continue
    elif [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      p=${BASH_REMATCH[1]}
    elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      built=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
      ((total > 0)) && p=$((100 * built / total))
    fi
    if [ -n "$p" ] && [ "$p" -ne "$last" ]; then
      printf '\rBuilding Karomil: %3d %%' "$p"
      last=$p
    fi
  done
  if [ "$last" -ge 0 ]; then printf '\rBuilding Karomil: done.  \n'; fi
}
