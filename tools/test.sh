#!/usr/bin/env bash
# Installs what is missing, configures and builds the checked build (tools/build.sh: clang,
# sanitizers on, the fuzz harnesses beside the tests) with all cores or KAROMIL_JOBS, and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
source tools/build.sh
karomil_ensure_packages "${KAROMIL_TEST_PACKAGES[@]}"
karomil_configure_checked_build
karomil_build_checked
build=$(karomil_build_dir)
export QT_QPA_PLATFORM=offscreen
karomil_checked_stack
# Leaks inside Qt and the system libraries are theirs; ours are never suppressed.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/bin/llvm-symbolizer-14 ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "${KAROMIL_JOBS:-$(nproc)}"
