# Sourced by the shell tests and tools that start a program: a home laid out under a scratch
# folder, as tests/common/Scratch.h lays it out for the C++ programs.
#   karomil_scratch_home ROOT   makes ROOT/home with its XDG folders, the runtime folder ROOT/run
#                               (its user's alone, or Qt makes one under /tmp) and the temporary
#                               folder ROOT/tmp, and exports HOME, XDG_CONFIG_HOME, XDG_DATA_HOME,
#                               XDG_CACHE_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR and TMPDIR
#                               pointing there.
karomil_scratch_home() {
  local root=$1
  export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" XDG_DATA_HOME="$root/home/.local/share"
  export XDG_CACHE_HOME="$root/home/.cache" XDG_STATE_HOME="$root/home/.local/state" XDG_RUNTIME_DIR="$root/run"
  export TMPDIR="$root/tmp"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$TMPDIR"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}
