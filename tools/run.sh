#!/usr/bin/env bash
# Installs what is missing, builds Karomil in Release and starts it in the user's data folder.
# The shipped database is copied there only when the folder holds none yet: the user's own
# "vys.mdb" is never replaced. The program itself copies the shipped templates there the same
# way, so a template the user edited survives every rebuild. When nothing changed the build is a
# quick check and the program starts at once.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/karomil"
cd "$source_dir"
source tools/deps.sh
source tools/build.sh
source tools/progress.sh
karomil_ensure_packages

# The release build that tools/test.sh tests (tools/build.sh); only the program is built here.
karomil_configure_build --if-needed
build_dir="$(cd "$(karomil_build_dir)" && pwd)"
log="$build_dir/build.log"
cores="$(nproc)"
if [ ! -x "$build_dir/app/karomil" ]; then
  echo "The first build compiles the whole program and takes a while (about 3 minutes on 6 cores;" \
    "building here on $cores cores). Later starts only check the build and begin at once."
fi
# Progress as one line rewritten in place; the compiler's own output goes to the log and is shown
# on failure.
if ! KAROMIL_JOBS="$cores" karomil_build karomil 2>&1 | tee "$log" | show_progress; then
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
