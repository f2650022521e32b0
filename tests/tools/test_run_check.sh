#!/usr/bin/env bash
# What tools/run.sh does before it starts the program, run on a stand-in system: dpkg-query,
# apt-get, sudo, id, cmake and ninja are small scripts on PATH that write down how they were called, and
# the build tree is a folder of the test's own.
# - The package check asks dpkg once for the whole list, and still finds each missing package:
#   one removed (only its configuration left) and one dpkg does not know at all.
# - A later start over an up-to-date build prints nothing before the program starts: no
#   progress line (the tree's own re-check and regeneration are no build steps), no word of a
#   first build.
# - A first start says that it configures before the silent configure, then builds.
#   tests/tools/test_run_check.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/bin"
failed=0 passed=0
check() { # check NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3" >&2
  fi
}

# dpkg-query -W -f=FORMAT PACKAGE...: every package is installed except the one named in
# $dir/removed (configuration files left) and the one in $dir/unknown (never heard of: an error,
# as dpkg says it).
cat >"$dir/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$STUB_DIR/dpkg-query.calls"
unknown=$(<"$STUB_DIR/unknown") removed=$(<"$STUB_DIR/removed")
fmt= status=0
for a in "$@"; do
  case $a in
    -f=* | --showformat=*) fmt=${a#*=} ;;
    -*) ;;
    *)
      echo "$a" >>"$STUB_DIR/dpkg-query.packages"
      if [ "$a" = "$unknown" ]; then
        echo "dpkg-query: no packages found matching $a" >&2
        status=1
        continue
      fi
      st="install ok installed"
      if [ "$a" = "$removed" ]; then st="deinstall ok config-files"; fi
      out=${fmt//'${Package}'/$a}
      printf '%b' "${out//'${Status}'/$st}"
      ;;
  esac
done
exit $status
EOF
cat >"$dir/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$STUB_DIR/apt-get.calls"
EOF
cat >"$dir/bin/sudo" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$STUB_DIR/sudo.calls"
exec "$@"
EOF
cat >"$dir/bin/id" <<'EOF'
#!/usr/bin/env bash
echo 1000
EOF
# cmake configures: it writes the cache the build scripts look for.
cat >"$dir/bin/cmake" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$STUB_DIR/cmake.calls"
for ((i = 1; i <= $#; i++)); do
  if [ "${!i}" = -B ]; then j=$((i + 1)); tree=${!j}; fi
done
# Whether the person had been told before the silent part began.
if grep -q "Configuring" "$STUB_DIR/run.out"; then echo told >>"$STUB_DIR/cmake.calls"; fi
printf 'CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/clang++-14\nCMAKE_GENERATOR:INTERNAL=Ninja\n' >"$tree/CMakeCache.txt"
EOF
# ninja -C TREE ... builds: it prints what ninja printed on such a tree (an up-to-date one, or a
# first build of two steps that makes the program).
cat >"$dir/bin/ninja" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$STUB_DIR/ninja.calls"
cat "$STUB_DIR/ninja.out"
if [ ! -e "$2/app/karomil" ]; then
  mkdir -p "$2/app" "$2/data"
  printf '#!/usr/bin/env bash\necho "started in $PWD with $*"\n' >"$2/app/karomil"
  chmod +x "$2/app/karomil"
  echo database >"$2/data/vys.mdb"
fi
EOF
chmod +x "$dir"/bin/*
export STUB_DIR=$dir PATH="$dir/bin:$PATH"

calls() { if [ -e "$dir/$1.calls" ]; then wc -l <"$dir/$1.calls"; else echo 0; fi; }
reset_calls() { rm -f "$dir"/*.calls "$dir/dpkg-query.packages"; }

# --- The package check alone.
: >"$dir/unknown"
: >"$dir/removed"
source "$source_dir/tools/deps.sh"
status=0
karomil_ensure_packages "${KAROMIL_CHECKED_PACKAGES[@]}" >"$dir/out" 2>&1 || status=$?
check "all installed: succeeds" 0 "$status"
check "all installed: one query" 1 "$(calls dpkg-query)"
check "all installed: the query names every package" \
  "$(printf '%s\n' "${KAROMIL_PACKAGES[@]}" "${KAROMIL_CHECKED_PACKAGES[@]}")" "$(cat "$dir/dpkg-query.packages")"
check "all installed: nothing installed" 0 "$(calls apt-get)"
check "all installed: says nothing" "" "$(cat "$dir/out")"

reset_calls
echo "${KAROMIL_PACKAGES[3]}" >"$dir/removed"
echo "${KAROMIL_CHECKED_PACKAGES[0]}" >"$dir/unknown"
status=0
karomil_ensure_packages "${KAROMIL_CHECKED_PACKAGES[@]}" >"$dir/out" 2>&1 || status=$?
check "two missing: succeeds" 0 "$status"
check "two missing: one query" 1 "$(calls dpkg-query)"
check "two missing: installs exactly those, through sudo" \
  "install -y -qq --no-install-recommends ${KAROMIL_PACKAGES[3]} ${KAROMIL_CHECKED_PACKAGES[0]}" \
  "$(grep install "$dir/apt-get.calls")"
check "two missing: sudo" 2 "$(calls sudo)"
check "two missing: says what it installs" \
  "karomil: installing ${KAROMIL_PACKAGES[3]} ${KAROMIL_CHECKED_PACKAGES[0]}" "$(cat "$dir/out")"
: >"$dir/unknown"
: >"$dir/removed"

# --- tools/run.sh whole.
export KAROMIL_BUILD_DIR=$dir/build XDG_DATA_HOME=$dir/data
# The first start, on no tree at all.
reset_calls
: >"$dir/run.out"
status=0
cat >"$dir/ninja.out" <<'EOF'
ninja: Entering directory `/home/someone/karomil/build'
[0/2] Re-checking globbed directories...
[1/2] Building CXX object app/CMakeFiles/karomil.dir/main.cpp.o
[2/2] Linking CXX executable app/karomil
EOF
bash "$source_dir/tools/run.sh" first >"$dir/run.out" 2>&1 || status=$?
check "first start: runs the program" 0 "$status"
check "first start: told before configuring" 1 "$(grep -c told "$dir/cmake.calls")"
check "first start: one configure" 1 "$(grep -c -- '-B' "$dir/cmake.calls")"
check "first start: one build" 1 "$(calls ninja)"
shown=$(tr '\r' '|' <"$dir/run.out")
check "first start: what it says" \
  "Configuring the build in $dir/build (the first time only; up to half a minute).
The first build compiles the whole program and takes a while (about 3 minutes on 6 cores; building here on $(nproc) cores). Later starts only check the build and begin at once.
|Building Karomil:  50 %|Building Karomil: 100 %|Building Karomil: done.  
started in $dir/data/karomil with first" "$shown"
check "first start: the database copied" database "$(cat "$dir/data/karomil/vys.mdb")"

# Later starts, over the ninja output of an up-to-date tree as recorded on it (the tree's own
# re-check first), and of a tree whose build files changed since (the check regenerates it; what
# CMake says goes to the log).
cat >"$dir/up-to-date.out" <<'EOF'
ninja: Entering directory `/home/someone/karomil/build'
[0/2] Re-checking globbed directories...
ninja: no work to do.
EOF
cat >"$dir/regenerated.out" <<'EOF'
ninja: Entering directory `/home/someone/karomil/build'
[0/2] Re-checking globbed directories...
[1/2] Re-running CMake...
-- Configuring done
-- Generating done
-- Build files have been written to: /home/someone/karomil/build
[0/2] Re-checking globbed directories...
ninja: no work to do.
EOF
echo "the user's own" >"$dir/data/karomil/vys.mdb"
for tree in up-to-date regenerated; do
  reset_calls
  cp "$dir/$tree.out" "$dir/ninja.out"
  status=0
  bash "$source_dir/tools/run.sh" again >"$dir/run.out" 2>&1 || status=$?
  check "$tree: runs the program" 0 "$status"
  check "$tree: prints nothing before the program" "started in $dir/data/karomil with again" \
    "$(tr '\r' '|' <"$dir/run.out")"
  check "$tree: one package query" 1 "$(calls dpkg-query)"
  check "$tree: no configure" 0 "$(calls cmake)"
  check "$tree: one build" "-C $dir/build -j $(nproc) karomil" "$(cat "$dir/ninja.calls")"
  check "$tree: the user's database kept" "the user's own" "$(cat "$dir/data/karomil/vys.mdb")"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
