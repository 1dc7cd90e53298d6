#!/usr/bin/env bash
# Whole-program timing in a real terminal: the time from a PgDn key sent to tmux until the next
# page is on tmux's screen, averaged over many pages (80x25, TERM=tmux-256color). The figure
# includes tmux's own work and one tmux client call per poll, so it compares builds and
# terminals on this machine, not absolute speed.
#   bench/page_down.sh [BINARY [PAGES]]     (defaults: build/vardex, 80)
set -euo pipefail
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

binary=$(realpath "${1:-build/vardex}")
pages=${2:-80}
need_tools tmux
need_programs "$binary"
make_folder

# One portion of numbered lines, 22 to a page, enough for every page asked for.
lines=$(( (pages + 2) * 22 ))
awk -v n="$lines" 'BEGIN { for (i = 1; i <= n; i++) printf "line %06d the quick brown fox\n", i }' \
  > "$folder/lines.txt"
[ "$(stat -c %s "$folder/lines.txt")" -le 65520 ] ||
  fail "at most $(( 65520 / 30 / 22 - 2 )) pages fit one portion"

tmux -L "$socket" -f /dev/null new-session -d -s bench -x 80 -y 25 \
  "cd $folder && TERM=tmux-256color LANG=C.UTF-8 exec $binary lines.txt"
tmux -L "$socket" set -g status off >/dev/null

wait_for_row3 bench "line 000001 the quick brown fox"
start=$(date +%s%N)
for ((page = 1; page <= pages; page++)); do
  tmux -L "$socket" send-keys -t bench NPage
  wait_for_row3 bench "$(printf 'line %06d the quick brown fox' $((page * 22 + 1)))"
done
end=$(date +%s%N)
tmux -L "$socket" send-keys -t bench F10

total_ms=$(( (end - start) / 1000000 ))
echo "$pages page downs in $total_ms ms: $(( (end - start) / pages / 1000 )) us each (tmux included)"
