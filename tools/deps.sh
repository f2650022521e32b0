#!/usr/bin/env bash
# The one list of Debian packages Karomil needs to build, test and run, and the routine that
# installs the missing ones. Sourced by tools/run.sh, tools/test.sh, tools/build.sh (when run),
# tools/fuzz.sh and tools/check_conventions.sh.

KAROMIL_PACKAGES=(
  build-essential clang-14 cmake ninja-build ccache pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n libqt6sql6-sqlite libgl-dev libsqlite3-dev sqlite3 zlib1g-dev libjpeg62-turbo-dev
  libxlsxwriter-dev libcups2-dev libwmf-dev libemf2svg-dev qt6-svg-dev
  cups-daemon cups-client cups-core-drivers poppler-utils qpdf mupdf-tools ghostscript python3-openpyxl python3-pil python3-fonttools
  fonts-liberation2 fonts-dejavu-core
  xvfb openbox xdotool x11-utils xdg-utils
  valgrind
)
# The checked build of the fuzzers (tools/build.sh) needs libFuzzer and the sanitizer runtimes,
# and the symbolizer for stack traces.
KAROMIL_CHECKED_PACKAGES=(libclang-rt-14-dev llvm-14)
# The convention checks of tools/check_conventions.sh (run by CI) need the formatter and git.
KAROMIL_CHECK_PACKAGES=(clang-format git python3)

# karomil_ensure_packages [extra package ...]: installs what is missing of the list and the
# extras, as root through apt-get, otherwise through sudo; when neither can be used it prints
# the exact command and fails.
karomil_ensure_packages() {
  local missing=() p name status
  local -A installed=()
  local wanted=("${KAROMIL_PACKAGES[@]}" "$@")
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "karomil: not a Debian system; install the equivalents of: ${wanted[*]}" >&2
    return 0
  fi
  # One query for the whole list: a query per package made a start that had nothing to do take
  # seconds. Packages dpkg does not know are only missing from the answer (and make it fail).
  while read -r name status; do
    if [ "$status" = "install ok installed" ]; then installed[$name]=1; fi
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null || true)
  for p in "${wanted[@]}"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "karomil: installing ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "karomil: missing packages; run as root:" >&2
      echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq &&
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || {
      echo "karomil: installing failed; run:" >&2
      echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
      return 1
    }
}
