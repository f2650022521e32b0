#!/usr/bin/env bash
# Installs what is missing, builds Karomil in Release and starts it in the user's data folder.
# The shipped database is copied there only when the folder holds none yet: the user's own
# "vys.mdb" is never replaced. The program itself copies the shipped templates there the same
# way, so a template the user edited survives every rebuild. When nothing changed the build is a quick check and the program
# starts at once.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${KAROMIL_BUILD_DIR:-$source_dir/build-release}"
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/karomil"

source "$source_dir/tools/deps.sh"
karomil_ensure_packages

mkdir -p "$build_dir"
log="$build_dir/build.log"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKAROMIL_TESTS=OFF \
    -DKAROMIL_BENCH=OFF >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
fi
cores="$(nproc)"
if [ ! -x "$build_dir/app/karomil" ]; then
  echo "The first build compiles the whole program and takes a while (about 3 minutes on 6 cores;" \
    "building here on $cores cores). Later starts only check the build and begin at once."
fi
# Progress as one line that is rewritten in place (make's "[ 45%]" or ninja's "[12/345]");
# the compiler's own output goes to the log and is shown on failure.
if ! cmake --build "$build_dir" -j"$cores" --target karomil 2>&1 | tee "$log" |
  awk '
    function show(p) { if (p != last) { printf "\rBuilding Karomil: %3d %%", p; fflush(); last = p; shown = 1 } }
    match($0, /^\[ *[0-9]+%\]/) { s = substr($0, RSTART + 1, RLENGTH - 3); gsub(/ /, "", s); show(s + 0); next }
    match($0, /^\[[0-9]+\/[0-9]+\]/) { split(substr($0, 2, RLENGTH - 2), n, "/"); if (n[2] > 0) show(int(100 * n[1] / n[2])) }
    END { if (shown) printf "\rBuilding Karomil: done.  \n" }'
then
  echo "Build failed; the last lines of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi

mkdir -p "$data_dir"
if [ ! -e "$data_dir/vys.mdb" ]; then
  cp "$build_dir/data/vys.mdb" "$data_dir/vys.mdb"
fi

# The program looks for "vys.mdb" in the current folder first.
cd "$data_dir"
exec "$build_dir/app/karomil" "$@"
