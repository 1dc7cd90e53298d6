#!/usr/bin/env bash
# Whole-program timing of a start deep inside a large file, in a real terminal: a 200 MB sparse
# file with a marker at byte 150,000,000; the time from the command typed until
# `vardex -o 150000000 big.bin` shows the marker, beside the time of 10 NEXTs from there (each
# until the next portion is on tmux's screen) and the time to the first screen without -o.
# Figures include tmux's work and its client calls per poll: they compare builds on one machine.
#   bench/start_offset.sh [BINARY [ROUNDS]]     (defaults: build/vardex, 5)
set -euo pipefail
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

binary=$(realpath "${1:-build/vardex}")
rounds=${2:-5}
need_tools tmux
need_programs "$binary"
make_folder

truncate -s 200000000 "$folder/big.bin"
printf 'MARKER@150000000' | dd of="$folder/big.bin" bs=1 seek=150000000 conv=notrunc status=none

session=0
now() { date +%s%N; }
# The offset column of a hex row at a file offset, the first row of its portion: six digits,
# or eight throughout a portion that reaches past 16 MiB (these portions are full ones).
capacity=65520
offset_row() {
  if (( $1 + capacity > 0x1000000 )); then printf '  %08X:*' "$1"; else printf '    %06X:*' "$1"; fi
}

# Starts a shell in a session of its own, types the command and waits for the row it shows;
# elapsed holds the nanoseconds from Enter to that row.
first_screen() {
  local command=$1 expected=$2
  session=$((session + 1))
  tmux -L "$socket" -f /dev/null new-session -d -s "s$session" -x 80 -y 25 \
    "cd $folder && PS1='vx$ ' TERM=tmux-256color LANG=C.UTF-8 exec sh"
  tmux -L "$socket" set -g status off >/dev/null
  until [ "$(tmux -L "$socket" capture-pane -p -t "s$session" -S 0 -E 0)" = 'vx$' ]; do :; done
  tmux -L "$socket" send-keys -t "s$session" "$command" Enter
  local start; start=$(now)
  wait_for_row3 "s$session" "$expected"
  elapsed=$(( $(now) - start ))
}

portion=$(( 150000000 / capacity ))  # portions before the marker's
plain=0 offset=0 nexts=0
for ((round = 1; round <= rounds; round++)); do
  first_screen "$binary big.bin" "$(offset_row 0)"
  plain=$((plain + elapsed))
  tmux -L "$socket" send-keys -t "s$session" F10
  first_screen "$binary -o 150000000 big.bin" '*\[MARKER@150000000\]'
  offset=$((offset + elapsed))
  start=$(now)
  for ((next = 1; next <= 10; next++)); do
    tmux -L "$socket" send-keys -t "s$session" n Enter
    wait_for_row3 "s$session" "$(offset_row $(( (portion + next) * capacity )))"
  done
  nexts=$(( nexts + $(now) - start ))
  tmux -L "$socket" send-keys -t "s$session" F10
done

ms() { printf '%d.%03d' $(( $1 / rounds / 1000000 )) $(( $1 / rounds / 1000 % 1000 )); }
echo "first screen of vardex big.bin:              $(ms "$plain") ms"
echo "first screen of vardex -o 150000000 big.bin: $(ms "$offset") ms (marker shown)"
echo "10 NEXTs from there:                         $(ms "$nexts") ms"
echo "(200 MB sparse file, mean of $rounds rounds, tmux included)"
