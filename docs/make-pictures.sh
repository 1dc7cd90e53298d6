#!/usr/bin/env bash
# Makes the README's pictures from the real program: vardex runs in an 80x25 tmux of its own
# (TERM=tmux-256color, a UTF-8 locale), its screen is captured with its colours, and
# docs/screen-to-svg.pl turns each capture into docs/text-view.svg and docs/hex-view.svg.
#   docs/make-pictures.sh [BINARY]     (default: build/vardex, built first when missing)
# Needs tmux and perl.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=${1:-build/vardex}
if [ ! -x "$binary" ]; then
  [ -z "${1:-}" ] || { echo "make-pictures.sh: no program at $binary" >&2; exit 1; }
  cmake -B build -G Ninja && cmake --build build --target vardex
fi
binary=$(realpath "$binary")
command -v tmux >/dev/null || { echo "make-pictures.sh: tmux is not installed" >&2; exit 1; }

folder=$(mktemp -d)
socket="vardex-pictures-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

# The hex view's sample: the 256 byte values, then a line of UTF-8 text, whose letters beyond
# ASCII show as two or three PC characters each.
perl -e 'print map(chr, 0 .. 255), "UTF-8 text: caf\xc3\xa9, na\xc3\xafve, 20 \xe2\x82\xac\n"' \
  > "$folder/bytes.bin"

screen() { tmux -L "$socket" capture-pane -p -t pictures; }
wait_for() {
  local tries=0
  until screen | grep -qF -- "$1"; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "make-pictures.sh: the screen never showed: $1" >&2; exit 1; }
    sleep 0.1
  done
}
# Waits until the screen stops changing, so that a capture holds a finished page.
settle() {
  local before
  before=$(screen)
  sleep 0.3
  until [ "$(screen)" = "$before" ]; do before=$(screen); sleep 0.3; done
}
picture() {
  settle
  local cursor
  cursor=$(tmux -L "$socket" display-message -p -t pictures '#{cursor_x},#{cursor_y}')
  tmux -L "$socket" capture-pane -e -p -N -t pictures |
    perl docs/screen-to-svg.pl --cursor "$cursor" --title "$2" > "docs/$1"
  echo "wrote docs/$1"
}
run() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  tmux -L "$socket" -f /dev/null new-session -d -s pictures -x 80 -y 25 \
    "cd $(printf %q "$1") && TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 exec $(printf %q "$binary") $2"
  tmux -L "$socket" set -g status off >/dev/null
  wait_for "COMMAND ==>"
}

run "$PWD" src/state/line_index.cpp
picture text-view.svg "vardex showing src/state/line_index.cpp as text lines"
tmux -L "$socket" send-keys -t pictures F10

run "$folder" bytes.bin
tmux -L "$socket" send-keys -t pictures -l 'hex'
tmux -L "$socket" send-keys -t pictures Enter
wait_for "File size is"
tmux -L "$socket" send-keys -t pictures -l 'xlat off'
tmux -L "$socket" send-keys -t pictures Enter
picture hex-view.svg "vardex showing the 256 byte values and a line of UTF-8 text as a hexadecimal dump"
tmux -L "$socket" send-keys -t pictures F10
