#!/usr/bin/env bash
# The checked build that tools/test.sh and tools/fuzz.sh share (sourced by both): clang with
# AddressSanitizer and UndefinedBehaviorSanitizer, every library also instrumented for the
# fuzzers, so the tests and the fuzz harnesses come out of one compile. Warnings are errors.
# The program itself is built by tools/run.sh with GCC in Release.
#   KAROMIL_BUILD_DIR  build tree (default build)
#   KAROMIL_JOBS       compile jobs (default: all cores)

karomil_build_dir() { echo "${KAROMIL_BUILD_DIR:-build}"; }

# karomil_configure_checked_build: configures the tree once (again only when the compiler or
# the generator of an older tree differs).
karomil_configure_checked_build() {
  local build
  build=$(karomil_build_dir)
  # Paths relative to the checkout, so a fresh clone elsewhere reuses the compiler cache; the
  # sloppiness lets the cache take files compiled with a precompiled header.
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  if [ -f "$build/CMakeCache.txt" ]; then
    if ! grep -q '^CMAKE_CXX_COMPILER:.*clang++-14$' "$build/CMakeCache.txt" ||
      ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
      echo "karomil: $build was configured with another compiler or generator; configuring it anew" >&2
      rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    fi
  fi
  # Line tables are all the sanitizers' reports need; full debug information would make the
  # objects several times larger and the links of the sanitized test programs slower.
  CC=clang-14 CXX=clang++-14 cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DKAROMIL_SANITIZE=ON -DKAROMIL_FUZZ=ON >/dev/null
}

# karomil_build_checked [target ...]: builds the named targets, or everything.
karomil_build_checked() {
  local jobs=${KAROMIL_JOBS:-$(nproc)}
  cmake --build "$(karomil_build_dir)" -j "$jobs" ${1:+--target "$@"}
}

# karomil_checked_stack: the sanitized build's frames are several times those of the program
# (redzones, coverage counters, no optimisation), so the parsers' nesting limits, set for the
# program's 8 MiB stack, need more room under it; the tests and fuzzers run with 64 MiB.
karomil_checked_stack() {
  ulimit -s 65536 2>/dev/null || ulimit -s unlimited 2>/dev/null || true
}
