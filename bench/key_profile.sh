#!/usr/bin/env bash
# Where a key's answer spends its time: vardex on an 80x25 pseudo-terminal of its own
# (build/vardex_pty_run, TERM=xterm-256color, LANG=C.UTF-8) answers PgDn and PgUp in turn, in
# the text view or the hex view, under perf record; prints the CPU per key (task-clock of a run
# with the keys less one without, over the keys), the system calls of one PgDn as strace sees
# them, and the symbols that take the most samples, each with the functions that take it.
#   bench/key_profile.sh [-b BUILD_FOLDER] [-x VARDEX] [-n PAIRS] [-h]   (-h: the hex view)
# Needs perf and strace (apt-get install linux-perf strace). The file fits one portion (65,520
# bytes), so every PgDn and PgUp turns a whole page.
set -euo pipefail
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

build=build
vardex=""
pairs=100
hex=""
while getopts "b:x:n:h" option; do
  case $option in
    b) build=$OPTARG ;;
    x) vardex=$OPTARG ;;
    n) pairs=$OPTARG ;;
    h) hex=1 ;;
    *) echo "usage: bench/key_profile.sh [-b BUILD_FOLDER] [-x VARDEX] [-n PAIRS] [-h]" >&2
       exit 2 ;;
  esac
done
vardex=$(realpath "${vardex:-$build/vardex}")
driver=$(realpath "$build/vardex_pty_run")
need_programs "$vardex" "$driver"
need_tools perf strace tput

make_folder
export TERM=xterm-256color LANG=C.UTF-8
# Lines of 4 to 14 words drawn from a fixed sequence, so that a page turn changes most cells.
awk 'BEGIN { n = split("the of and a to in is you that it he was for on are as with his they", w, " ")
             seed = 12345; print "line 000001"; size = 12
             while (size < 65520 - 100) {
               seed = seed * 16807 % 2147483647; count = 4 + seed % 11; line = ""
               for (i = 0; i < count; i++) {
                 seed = seed * 16807 % 2147483647; line = line (i ? " " : "") w[1 + int(seed / 65536) % n]
               }
               print line; size += length(line) + 1
             } }' > "$folder/text.txt"

keys() {  # PAIRS -> the driver's arguments for that many PgDn, PgUp pairs
  local arguments=() i
  [ -n "$hex" ] && arguments+=(-k "hex=hex on"$'\r')
  for ((i = 0; i < $1; i++)); do arguments+=(-k "pgdn=$(tput knp)" -k "pgup=$(tput kpp)"); done
  [ ${#arguments[@]} -eq 0 ] || printf '%s\0' "${arguments[@]}"
}
drive() {  # PAIRS PROGRAM... : the program driven through that many pairs
  local pairs=$1 arguments=()
  shift
  mapfile -d '' arguments < <(keys "$pairs")
  "$driver" -i 5 -w "line 000001" "${arguments[@]}" -q "$(tput kf10)" -- "$@" >/dev/null
}

cpu() {  # PAIRS -> task-clock in ms
  drive "$1" perf stat -x, -e task-clock -o "$folder/stat.txt" "$vardex" "$folder/text.txt"
  awk -F, '$3 == "task-clock" { print $1 }' "$folder/stat.txt"
}
without=$(cpu 0)
with=$(cpu "$pairs")
awk -v a="$without" -v b="$with" -v n="$pairs" \
  'BEGIN { printf "CPU per key: %.1f us (%d keys)\n", (b - a) * 1000 / (2 * n), 2 * n }'

echo "System calls of one PgDn, from its first byte to its answer:"
drive 1 strace -o "$folder/strace.txt" "$vardex" "$folder/text.txt"
# The key's first byte is Esc, however many bytes the read asks for.
awk '!start && /^read\([0-9]+, "\\33/ { start = 1 }
     start { print "  " substr($0, 1, 100) }
     start && /^(write|writev)\(/ { exit }' "$folder/strace.txt"

drive "$pairs" perf record -q -F 10000 --call-graph dwarf,16384 -o "$folder/perf.data" \
  "$vardex" "$folder/text.txt"
perf report -i "$folder/perf.data" --stdio --children --sort symbol -g none --percent-limit 2 \
  2>/dev/null | grep -v '^#' | grep -v '^$' | sed 's/ *- *- *$//'
