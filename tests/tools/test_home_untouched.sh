#!/usr/bin/env bash
# The home check (tests/common/home_untouched.sh) sees what a run leaves: a file written or
# touched in the home, the leftover of a save removed from its documents, a file left in $TMPDIR
# and, where it runs with private /tmp and /dev/shm (root), one left there; a run that only reads
# passes, and a failing program fails whatever it left.
#   test_home_untouched.sh CHECK
set -euo pipefail
check=$1
failed=0 passed=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# Whether the check gives its program a /tmp and /dev/shm of their own, as the check itself
# decides it (as root, with unshare). Guessed here apart, the cases below wrote into the real /tmp
# and /dev/shm whenever the two disagreed.
private=0
if bash "$check" true >"$out" 2>&1 && ! grep -qF "not looked at" "$out"; then
  private=1
fi

# case_ NAME EXPECTED SCRIPT TEXT: the check of `sh -c SCRIPT` passes or fails, and says TEXT.
case_() {
  local name=$1 want=$2 script=$3 text=$4 status=0
  bash "$check" sh -c "$script" >"$out" 2>&1 || status=$?
  local got=pass
  [ "$status" -eq 0 ] || got=fail
  if [ "$got" != "$want" ] || ! grep -qF -- "$text" "$out"; then
    echo "FAILED: $name: expected the check to $want saying '$text'; it ended with $status: $(cat "$out")" >&2
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

case_ "reading the settings" pass 'cat "$HOME/.config/karomil/registry.ini" "$HOME"/Documents/Karomil/.x.* >/dev/null' \
  "as they were"
case_ "no XDG folder named" pass 'test -z "${XDG_CONFIG_HOME-}${XDG_DATA_HOME-}${XDG_CACHE_HOME-}${XDG_STATE_HOME-}${XDG_RUNTIME_DIR-}"' \
  "as they were"
case_ "a cache written" fail 'mkdir -p "$HOME/.cache/openbox" && echo x >"$HOME/.cache/openbox/openbox.log"' \
  "./.cache/openbox/openbox.log"
case_ "the settings rewritten alike" fail 'cp "$HOME/.config/karomil/registry.ini" x && mv x "$HOME/.config/karomil/registry.ini"' \
  "./.config/karomil/registry.ini"
case_ "the leftover removed" fail 'rm "$HOME"/Documents/Karomil/.x.karomil-save-*' ".x.karomil-save-Ab12Cd"
case_ "a file in the documents made and removed" fail 'touch "$HOME/Documents/a" && rm "$HOME/Documents/a"' \
  "./Documents d"
case_ "a mode changed" fail 'chmod 644 "$HOME"/Documents/Karomil/.x.*' "f 644"
case_ "a file left in TMPDIR" fail 'mktemp -p "$TMPDIR" >/dev/null' "left in \$TMPDIR"
case_ "a failing program" fail 'exit 3' "failed (status 3)"
if [ "$private" = 1 ]; then
  case_ "a folder left in /dev/shm" fail 'mkdir /dev/shm/karomil-fuzz-navrhar-x' "/dev/shm/karomil-fuzz-navrhar-x"
  case_ "a lock file left in /tmp" fail 'touch /tmp/.X97531-lock' ".X97531-lock"
  case_ "a socket left in /tmp/.X11-unix" fail 'touch /tmp/.X11-unix/X97531' ".X11-unix/X97531"
  # A file of the real /tmp is not seen there.
  probe=$(mktemp -p /tmp karomil-check-probe-XXXXXX)
  case_ "/tmp of its own" pass "test ! -e '$probe'" "as they were"
  rm -f "$probe"
  # A tree that lies in /tmp runs with a /tmp of its own too: its folder is reached there, and
  # what the program leaves in /tmp is seen.
  tree=$(mktemp -d -p /tmp karomil-check-tree-XXXXXX)
  cp "$check" "$tree/check.sh"
  printf '#!/bin/sh\ntest -x ./program && touch /tmp/karomil-left-by-tree\n' >"$tree/program"
  chmod +x "$tree/program"
  status=0
  (cd "$tree" && bash ./check.sh ./program) >"$out" 2>&1 || status=$?
  if [ "$status" -eq 0 ] || ! grep -qF "left in /tmp or /dev/shm: karomil-left-by-tree" "$out" ||
    [ -e /tmp/karomil-left-by-tree ]; then
    echo "FAILED: a tree in /tmp: expected the check to fail on what its program left in /tmp; it ended with $status: $(cat "$out")" >&2
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
  rm -rf "$tree"
fi
# Nothing of the cases reached the real /tmp or /dev/shm.
for p in /dev/shm/karomil-fuzz-navrhar-x /tmp/.X97531-lock /tmp/.X11-unix/X97531; do
  if [ "$private" = 1 ] && [ -e "$p" ]; then
    echo "FAILED: $p reached the real system" >&2
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
