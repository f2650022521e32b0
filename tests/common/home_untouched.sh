#!/usr/bin/env bash
# A test, fuzz program or tool run by hand leaves the home of whoever runs it as it was, and
# nothing behind in the temporary folders. The command runs with HOME pointed at a fresh folder
# that holds settings (a registry.ini with recent fonts) and the leftover of a killed save in the
# documents' output folder, as a real home has them, with no XDG_* folder named and TMPDIR
# pointed at a fresh folder. It must end with every entry of that home as before (kind, mode,
# size, time of change, link target, content), with TMPDIR empty, and, where a private mount
# namespace can be had (root), with /tmp and /dev/shm as empty as they were given to it: they are
# fresh for the run there, so what is left in them is the run's alone, also where the program or
# its tree lies in /tmp (the folders of /tmp it needs are bound into the fresh one). Elsewhere
# those two are not looked at, and it says so.
#   home_untouched.sh PROGRAM [ARG ...]
set -euo pipefail
[ $# -ge 1 ] || {
  echo "usage: home_untouched.sh PROGRAM [ARG ...]" >&2
  exit 2
}

# The folder directly under /tmp that holds a path (the current folder, the check, the program,
# an argument naming a file), printed; nothing for a path elsewhere. A private run mounts a fresh
# /tmp and binds these folders back into it, so that a tree lying in /tmp is reached there and
# /tmp is still looked at.
top_in_tmp() {
  local p
  p=$(realpath -m -- "$1" 2>/dev/null) || return 0
  case "$p" in /tmp/?*) p=${p#/tmp/} && echo "/tmp/${p%%/*}" ;; esac
}
# Whether a path lies where a private run cannot reach it: /tmp itself, or /dev/shm.
unreachable() {
  local p
  p=$(realpath -m -- "$1" 2>/dev/null) || return 1
  case "$p" in /tmp | /dev/shm | /dev/shm/*) return 0 ;; esac
  return 1
}

if [ "${KAROMIL_HOME_CHECK_PRIVATE:-}" = "" ]; then
  private=0
  kept=()
  if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null && unshare -m --propagation private true 2>/dev/null; then
    private=1
    for p in "$PWD" "$0" "$@"; do
      { [ "$p" = "$PWD" ] || [ "$p" = "$0" ] || [ -e "$p" ]; } || continue
      if unreachable "$p"; then private=0; fi
      t=$(top_in_tmp "$p")
      [ -z "$t" ] || kept+=("$t")
    done
  fi
  if [ "$private" = 1 ]; then
    export KAROMIL_HOME_CHECK_KEEP="$(printf '%s\n' "${kept[@]}" | LC_ALL=C sort -u)"
    exec unshare -m --propagation private env KAROMIL_HOME_CHECK_PRIVATE=1 bash "$0" "$@"
  fi
  export KAROMIL_HOME_CHECK_PRIVATE=0 KAROMIL_HOME_CHECK_KEEP=
fi

kept_names=()
if [ "$KAROMIL_HOME_CHECK_PRIVATE" = 1 ]; then
  # Inside a mount namespace of its own: fresh /tmp and /dev/shm, gone with the namespace. The
  # folders of /tmp the run needs are bound back from the real /tmp, reached through a
  # descriptor opened on it before the fresh one covers it.
  exec 8</tmp
  mount -t tmpfs -o mode=1777 karomil-check-tmp /tmp
  mount -t tmpfs -o mode=1777 karomil-check-shm /dev/shm
  while IFS= read -r t; do
    [ -n "$t" ] || continue
    mkdir -p "$t"
    mount --no-canonicalize --bind "/proc/$$/fd/8/${t#/tmp/}" "$t"
    kept_names+=("${t#/tmp/}")
  done <<<"$KAROMIL_HOME_CHECK_KEEP"
  exec 8<&-
  # As a system has it: the X server's socket folder exists before any server starts.
  mkdir -m 1777 /tmp/.X11-unix
  work=/tmp/.karomil-home-check
  mkdir "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
# Others may pass through but not list it: a print server a test starts runs its filters as a
# user of its own, and they must reach the server's spool in the test's scratch folder.
chmod 711 "$work"

home="$work/home"
config="$home/.config"
mkdir -p "$config/karomil" "$home/Documents/Karomil" "$work/tmp"
printf '[Software\\VuzoVaruza\\MRUFont]\nFont0=s:DejaVu Serif\nFontType0=i:4\n' >"$config/karomil/registry.ini"
# The leftover of a save killed half-way, as such a save leaves it (platform/rtl/SaveTemp.h): the
# program's start removes it from the folders it saves into, which must never be this home's.
leftover="$home/Documents/Karomil/.x.karomil-save-Ab12Cd"
printf 'half a save\n' >"$leftover"
chmod 600 "$leftover"
touch -d '2020-01-02 03:04:05' "$leftover" "$home/Documents/Karomil" "$home/Documents" "$config/karomil" "$config"

listing() {
  (cd "$1" && find . -printf '%p %y %m %s %T@ -> %l\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum)
}
# What a folder holds but the named entries.
entries() {
  local dir=$1 skip=(-e /) n
  shift
  for n in "$@"; do skip+=(-e "$n"); done
  (cd "$dir" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort | grep -vxF "${skip[@]}" || true)
}

before=$(listing "$home")
status=0
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u XDG_RUNTIME_DIR \
  -u KAROMIL_HOME_CHECK_PRIVATE -u KAROMIL_HOME_CHECK_KEEP \
  HOME="$home" TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen "$@" >"$work/output.txt" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/output.txt"
  echo "home_untouched: the program failed (status $status)" >&2
  exit 1
fi
failed=0
after=$(listing "$home")
if [ "$before" != "$after" ]; then
  echo "home_untouched: $1 changed the home it ran with:" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  failed=1
fi
left=$(entries "$work/tmp")
if [ -n "$left" ]; then
  echo "home_untouched: $1 left in \$TMPDIR:" $left >&2
  failed=1
fi
if [ "$KAROMIL_HOME_CHECK_PRIVATE" = 1 ]; then
  left=$(
    entries /tmp .karomil-home-check .X11-unix "${kept_names[@]}"
    [ ! -d /tmp/.X11-unix ] || entries /tmp/.X11-unix | sed 's|^|.X11-unix/|'
    entries /dev/shm | sed 's|^|/dev/shm/|'
  )
  if [ -n "$left" ]; then
    echo "home_untouched: $1 left in /tmp or /dev/shm:" $left >&2
    failed=1
  fi
  where="the home it ran with, \$TMPDIR, /tmp and /dev/shm"
else
  where="the home it ran with and \$TMPDIR (/tmp and /dev/shm not looked at: no private mount namespace here)"
fi
if [ "$failed" -ne 0 ]; then
  echo "--- its output:" >&2
  tail -n 40 "$work/output.txt" >&2
  exit 1
fi
cat "$work/output.txt"
echo "home_untouched: $(basename "$1") left $where as they were"
