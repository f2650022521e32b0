#!/usr/bin/env bash
# A test or fuzz program run by hand leaves the settings of whoever runs it as they were: run
# with HOME pointed at a fresh folder whose registry.ini holds recent fonts, and no
# XDG_CONFIG_HOME, the program ends with that folder's settings exactly as before.
#   settings_untouched.sh PROGRAM [ARG ...]
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
config="$home/.config"
mkdir -p "$config/karomil"
printf '[Software\\VuzoVaruza\\MRUFont]\nFont0=s:DejaVu Serif\nFontType0=i:4\n' >"$config/karomil/registry.ini"
listing() { (cd "$config" && find . -print0 | sort -z | xargs -0 ls -ld --time-style=+ && find . -type f -print0 | sort -z | xargs -0 md5sum); }
before=$(listing)
env -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$@" >"$home/output.txt" 2>&1 || {
  cat "$home/output.txt"
  echo "settings_untouched: the program failed" >&2
  exit 1
}
after=$(listing)
if [ "$before" != "$after" ]; then
  echo "settings_untouched: $1 changed the settings under \$HOME/.config:" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  exit 1
fi
echo "settings_untouched: $(basename "$1") left \$HOME/.config as it was"
