#!/usr/bin/env bash
# Installs what is missing, configures and builds the release build (tools/build.sh: the
# program as tools/run.sh builds it, with its tests, benchmarks and fuzz corpus replays) with all
# cores or KAROMIL_JOBS, and runs every test.
#   KAROMIL_CHECKED=1  the same for the checked build instead (clang and the sanitizers), to hunt
#                      a memory fault by hand; CI runs the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
source tools/build.sh
export QT_QPA_PLATFORM=offscreen
if [ "${KAROMIL_CHECKED:-0}" = 1 ]; then
  karomil_ensure_packages "${KAROMIL_CHECKED_PACKAGES[@]}"
  karomil_configure_checked_build
  karomil_build_checked
  build=$(karomil_checked_build_dir)
  karomil_checked_stack
  # Leaks inside Qt and the system libraries are theirs; ours are never suppressed.
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1"
  if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/bin/llvm-symbolizer-14 ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
  fi
else
  karomil_ensure_packages
  karomil_configure_build
  karomil_build
  build=$(karomil_build_dir)
fi
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "${KAROMIL_JOBS:-$(nproc)}"
