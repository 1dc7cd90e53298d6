# shellcheck shell=bash
# What the benchmark scripts share, sourced by each after `set -euo pipefail`: their messages,
# their checks of what they need, a folder of their own, and for those that run in tmux a
# server of their own and the wait for row 3 to show what is expected.
script=$(basename "$0")
socket="vardex-bench-$$"

fail() { echo "$script: $*" >&2; exit 1; }
need_programs() { local program; for program; do [ -x "$program" ] || fail "no program at $program"; done; }
need_tools() { local tool; for tool; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done; }

# Sets folder to a new folder under $TMPDIR (else /tmp). It goes when the script ends, and so
# does the tmux server on socket, if one was started.
make_folder() {
  folder=$(mktemp -d "${TMPDIR:-/tmp}/vardex-${script%.sh}.XXXXXX")
  trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$folder"' EXIT
}

# Row 3 of a tmux session, and the wait until it matches a pattern (as [[ == ]] matches).
row3() { tmux -L "$socket" capture-pane -p -t "$1" -S 2 -E 2; }
wait_for_row3() {
  local session=$1 expected=$2 tries=0
  # shellcheck disable=SC2053 # a pattern, on purpose
  until [[ "$(row3 "$session")" == $expected ]]; do
    tries=$((tries + 1))
    [ "$tries" -lt 20000 ] || fail "never showed: $expected"
  done
}
