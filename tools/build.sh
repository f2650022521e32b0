#!/usr/bin/env bash
# The two builds of Karomil.
#
#   bash tools/build.sh [target ...]   installs what is missing and builds the release build
#                                      (the named targets, or all of it)
#   source tools/build.sh              defines the functions below (tools/run.sh, tools/test.sh
#                                      and tools/fuzz.sh use them)
#
# The release build is the one build of the program: clang, Release, warnings as errors, the
# tests, the benchmarks and the fuzz harnesses' corpus replays beside it. tools/run.sh builds
# its program and starts it, tools/test.sh (and so CI) builds all of it and runs the tests: the
# program a school runs is the tested one, compiled once with the same flags.
#   KAROMIL_BUILD_DIR  its tree (default build)
#   KAROMIL_BENCH      OFF leaves the benchmarks out (CI, whose two cores go to the tests)
#
# The checked build is for the fuzzers run by hand (tools/fuzz.sh): clang with AddressSanitizer
# and UndefinedBehaviorSanitizer, every library instrumented for libFuzzer; its tests run there
# too (ctest in that tree) when a memory fault is to be hunted.
#   KAROMIL_CHECKED_BUILD_DIR  its tree (default build-checked)
#
#   KAROMIL_JOBS       compile jobs (default: all cores)

karomil_build_dir() { echo "${KAROMIL_BUILD_DIR:-build}"; }
karomil_checked_build_dir() { echo "${KAROMIL_CHECKED_BUILD_DIR:-build-checked}"; }

# karomil_cache_settings: paths relative to the checkout, so a fresh clone elsewhere reuses the
# compiler cache; the sloppiness lets the cache take files compiled with a precompiled header.
karomil_cache_settings() {
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
}

# karomil_say_configuring DIR: a tree configured for the first time takes up to half a minute
# with no output; says so beforehand.
karomil_say_configuring() {
  [ -f "$1/CMakeCache.txt" ] || echo "Configuring the build in $1 (the first time only; up to half a minute)."
}

# karomil_fresh_tree DIR COMPILER: forgets a tree's configuration made with another compiler or
# generator, so that the configure below starts it anew.
karomil_fresh_tree() {
  local build=$1 compiler=$2
  [ -f "$build/CMakeCache.txt" ] || return 0
  if ! grep -q "^CMAKE_CXX_COMPILER:.*$compiler\$" "$build/CMakeCache.txt" ||
    ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
    echo "karomil: $build was configured with another compiler or generator; configuring it anew" >&2
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
}

# karomil_configure_build [--if-needed]: configures the release build (again only what changed;
# with --if-needed not at all when the tree is configured already, as a start of the program
# wants).
karomil_configure_build() {
  local build
  build=$(karomil_build_dir)
  karomil_cache_settings
  karomil_fresh_tree "$build" clang++-14
  [ "${1:-}" = --if-needed ] && [ -f "$build/CMakeCache.txt" ] && return 0
  karomil_say_configuring "$build"
  mkdir -p "$build"
  CC=clang-14 CXX=clang++-14 cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAROMIL_TESTS=ON \
    -DKAROMIL_BENCH="${KAROMIL_BENCH:-ON}" >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log" >&2
    return 1
  }
}

# karomil_build [target ...]: builds the named targets of the release build, or everything.
# Both trees are always ninja's (karomil_fresh_tree), so ninja is called itself: going through
# cmake --build added a tenth of a second to every start of the program.
karomil_build() {
  local jobs=${KAROMIL_JOBS:-$(nproc)}
  ninja -C "$(karomil_build_dir)" -j "$jobs" "$@"
}

# karomil_configure_checked_build: configures the checked build (again only what changed).
karomil_configure_checked_build() {
  local build
  build=$(karomil_checked_build_dir)
  karomil_cache_settings
  karomil_fresh_tree "$build" clang++-14
  karomil_say_configuring "$build"
  # Line tables are all the sanitizers' reports need; full debug information would make the
  # objects several times larger and the links of the sanitized programs slower.
  CC=clang-14 CXX=clang++-14 cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
    -DKAROMIL_SANITIZE=ON -DKAROMIL_FUZZ=ON -DKAROMIL_BENCH=OFF >/dev/null
}

# karomil_build_checked [target ...]: builds the named targets of the checked build, or everything.
karomil_build_checked() {
  local jobs=${KAROMIL_JOBS:-$(nproc)}
  ninja -C "$(karomil_checked_build_dir)" -j "$jobs" "$@"
}

# karomil_checked_stack: the sanitized build's frames are several times those of the program
# (redzones, coverage counters, no optimisation), so the parsers' nesting limits, set for the
# program's 8 MiB stack, need more room under it; its tests and fuzzers run with 64 MiB.
karomil_checked_stack() {
  ulimit -s 65536 2>/dev/null || ulimit -s unlimited 2>/dev/null || true
}

# Run rather than sourced: the release build.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  cd "$(dirname "$0")/.."
  source tools/deps.sh
  karomil_ensure_packages
  karomil_configure_build
  karomil_build "$@"
fi
