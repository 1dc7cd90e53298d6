#!/usr/bin/env bash
# Whole-program timing in a real terminal: the time from a PgDn key sent to tmux until the next
# page is on tmux's screen, averaged over many pages (80x25, TERM=tmux-256color). The figure
# includes tmux's own work and one tmux client call per poll, so it compares builds and
# terminals on this machine, not absolute speed.
#   bench/page_down.sh [BINARY [PAGES]]     (defaults: build/vardex, 80)
set -euo pipefail

binary=$(realpath "${1:-build/vardex}")
pages=${2:-80}
command -v tmux >/dev/null || { echo "page_down.sh: tmux is not installed" >&2; exit 1; }
[ -x "$binary" ] || { echo "page_down.sh: no program at $binary" >&2; exit 1; }

folder=$(mktemp -d)
socket="vardex-bench-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

# One portion of numbered lines, 22 to a page, enough for every page asked for.
lines=$(( (pages + 2) * 22 ))
awk -v n="$lines" 'BEGIN { for (i = 1; i <= n; i++) printf "line %06d the quick brown fox\n", i }' \
  > "$folder/lines.txt"
if [ "$(stat -c %s "$folder/lines.txt")" -gt 65520 ]; then
  echo "page_down.sh: at most $(( 65520 / 30 / 22 - 2 )) pages fit one portion" >&2
  exit 1
fi

tmux -L "$socket" -f /dev/null new-session -d -s bench -x 80 -y 25 \
  "cd $folder && TERM=tmux-256color LANG=C.UTF-8 exec $binary lines.txt"
tmux -L "$socket" set -g status off >/dev/null

row3() { tmux -L "$socket" capture-pane -p -t bench -S 2 -E 2; }
wait_for_row3() {
  local expected=$1 tries=0
  until [ "$(row3)" = "$expected" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 20000 ] || { echo "page_down.sh: page never showed: $expected" >&2; exit 1; }
  done
}

wait_for_row3 "line 000001 the quick brown fox"
start=$(date +%s%N)
for ((page = 1; page <= pages; page++)); do
  tmux -L "$socket" send-keys -t bench NPage
  wait_for_row3 "$(printf 'line %06d the quick brown fox' $((page * 22 + 1)))"
done
end=$(date +%s%N)
tmux -L "$socket" send-keys -t bench F10

total_ms=$(( (end - start) / 1000000 ))
echo "$pages page downs in $total_ms ms: $(( (end - start) / pages / 1000 )) us each (tmux included)"
