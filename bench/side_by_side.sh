#!/usr/bin/env bash
# vardex side by side with less (and most and vim when they are installed), each run on an 80x25
# pseudo-terminal of its own (TERM=xterm-256color unless -t says another, LANG=C.UTF-8) by
# build/vardex_pty_run, the programs interleaved run by run: on a real text file (the program's
# own sources, src/*/*.cpp joined, about 200 KB), on a 64 KB, a 100 MB and a 1 GB text file
# and, in the hex view, a 64 KB binary. Prints one table of medians, each with its ratio to less.
#   bench/side_by_side.sh [-n RUNS] [-b BUILD_FOLDER] [-x VARDEX] [-t TERM]
#                         [-p "vardex less most vim floor"] [-s "src 64k 100m 1g hex"]
# (-x adds a row vdx-x: another build of vardex, say that of another branch, run as vardex is;
# -s runs only the files named.)
# The row floor is the reference below every pager: build/vardex_floor_pager answers each key
# with one read and one write of a page and does nothing else.
#
# Needs the program, the driver and the floor built
# (cmake --build build --target vardex vardex_pty_run vardex_floor_pager),
# and Debian's less, xxd and strace (apt-get install less xxd strace); most and vim are left out
# when they are not installed. The files (1.2 GB) are made in a folder under $TMPDIR (else
# /tmp) and removed at the end; every program reads them from the page cache.
#
# What the figures are:
# - first: from the start of the program to the last byte of its first screen; a screen ends
#   when the output has been quiet for 40 ms, which is not counted, and for the text files only
#   once the file's first line has come (vim reads the whole file first). In the hex rows
#   vardex's figure adds the answer to the command HEX ON, typed in one piece after the start.
# - PgDn, PgUp, Down, Up, End: from the key written to the terminal to the last byte of the
#   answer, the median over every such key of every run (3 PgDn, 2 PgUp, 10 Down, 5 Up, 1 End a
#   run). vardex takes PgDn, PgUp, Down, Up and End (its End goes to the end of the
#   65,520-byte portion it holds, the others' to the end of the file); less space, b, j, k and
#   G; most PgDn, PgUp, Down, Up and B; vim Ctrl-F, Ctrl-B, Ctrl-E, Ctrl-Y and G.
# - B/first: bytes written for the first screen; B/PgDn: for one PgDn; B/PgUp, B/Down and B/Up:
#   for one PgUp, Down and Up, the mean of a run's; B/quit: for the key that ends the program (vardex's F10), the
#   screen given back included; sys/PgDn and wr/PgDn: system calls,
#   and the writes among them, for one PgDn, from strace -c -f: a run with 10 PgDn less a run
#   without, over 10.
# - RSS: peak resident memory (wait4's ru_maxrss), in KB.
# The hex rows compare vardex's hex view of the binary with the others showing the dump that
# xxd makes of it (16 bytes a line, as vardex's).
set -euo pipefail
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

runs=15
build=build
programs="vardex less most vim floor"
other=""
term=xterm-256color
scenarios=(src 64k 100m 1g hex)
while getopts "n:b:x:p:t:s:" option; do
  case $option in
    n) runs=$OPTARG ;;
    b) build=$OPTARG ;;
    x) other=$OPTARG ;;
    p) programs=$OPTARG ;;
    t) term=$OPTARG ;;
    s) read -r -a scenarios <<<"$OPTARG" ;;
    *) echo "usage: bench/side_by_side.sh [-n RUNS] [-b BUILD_FOLDER] [-x VARDEX] [-t TERM]" \
         "[-p PROGRAMS] [-s FILES]" >&2
       exit 2 ;;
  esac
done

vardex=$(realpath "$build/vardex")
driver=$(realpath "$build/vardex_pty_run")
floor=$(realpath "$build/vardex_floor_pager")
need_programs "$vardex" "$driver" "$floor"
need_tools less xxd strace tput
if [ -n "$other" ]; then
  other=$(realpath "$other")
  need_programs "$other"
  programs=${programs/vardex/vardex vdx-x}
fi
present=()
for program in $programs; do
  case $program in
    vardex | vdx-x | floor) present+=("$program") ;;
    *) if command -v "$program" >/dev/null; then present+=("$program"); fi ;;
  esac
done

infocmp "$term" >/dev/null 2>&1 || fail "no description of $term is installed"
make_folder
export TERM=$term
home="$folder/home"
mkdir "$home"

# Text: lines of 4 to 14 words drawn from a fixed sequence, in a 1 MiB block that the large
# files repeat; its first line is the mark of a first screen. The 64 KB file is one full
# portion of vardex (65,520 bytes), and so is the binary, of random bytes.
first_line="side by side bench text"
awk -v first="$first_line" 'BEGIN {
  split("the of and a to in is you that it he was for on are as with his they I at be this have from or one had by word but not what all were we when your can said there use an each which she do how their if will up other about out many then them these so some her would make like him into time has look two more write go see number no way could people my than first water been call who oil its now find long down day did get come made may part", w, " ")
  n = 0; for (k in w) n++
  seed = 12345; out = first "\n"; size = length(out); printf "%s", out
  while (size < 1048576) {
    seed = seed * 16807 % 2147483647; count = 4 + seed % 11; line = ""
    for (i = 0; i < count; i++) {
      seed = seed * 16807 % 2147483647
      line = line (i ? " " : "") w[1 + int(seed / 65536) % n]
    }
    if (size + length(line) + 1 > 1048576) line = substr(line, 1, 1048576 - size - 1)
    printf "%s\n", line; size += length(line) + 1
  }
}' >"$folder/block.txt"
head -c 65520 "$folder/block.txt" >"$folder/64k.txt"
# The large files only where they are run.
if [[ " ${scenarios[*]} " == *" 100m "* || " ${scenarios[*]} " == *" 1g "* ]]; then
  for ((i = 0; i < 100; i++)); do cat "$folder/block.txt"; done >"$folder/100m.txt"
fi
if [[ " ${scenarios[*]} " == *" 1g "* ]]; then
  for ((i = 0; i < 10; i++)); do cat "$folder/100m.txt"; done >"$folder/1g.txt"
  for ((i = 0; i < 24; i++)); do cat "$folder/block.txt"; done >>"$folder/1g.txt"
fi
head -c 65520 /dev/urandom >"$folder/64k.bin"
xxd "$folder/64k.bin" >"$folder/64k.hex"
rm "$folder/block.txt"
cat "$(dirname "$0")"/../src/*/*.cpp >"$folder/src.txt"

# A key as the description sends it, or where it has none (vt100 has no PgDn) as xterm does,
# which vardex decodes under every TERM.
key() {
  local bytes
  bytes=$(tput "$1" 2>/dev/null || true)
  if [ -z "$bytes" ]; then
    case $1 in
      knp) bytes=$'\e[6~' ;;
      kpp) bytes=$'\e[5~' ;;
      kend) bytes=$'\e[4~' ;;
      kf10) bytes=$'\e[21~' ;;
    esac
  fi
  printf '%s' "$bytes"
}
# Sets command, mark, keys (NAME=BYTES...), prelude (keys not reported) and quit for one program
# on one scenario.
plan() {
  local program=$1 scenario=$2 file
  file="$folder/$scenario.txt"
  [ "$scenario" = hex ] && file="$folder/64k.hex"
  mark=$first_line
  [ "$scenario" = src ] && mark=$(head -c 16 "$file")
  [ "$scenario" = hex ] && mark="00000000:"
  prelude=()
  case $program in
    vardex | vdx-x)
      if [ "$scenario" = hex ]; then
        file="$folder/64k.bin" mark="" prelude=("hex=hex on"$'\r')
      fi
      command=("$vardex" "$file")
      [ "$program" = vdx-x ] && command=("$other" "$file")
      keys=("pgdn=$(key knp)" "pgup=$(key kpp)" "down=$(key kcud1)" "end=$(key kend)"
        "up=$(key kcuu1)")
      quit=$(key kf10) ;;
    less)
      command=(less "$file")
      keys=("pgdn= " "pgup=b" "down=j" "end=G" "up=k")
      quit=q ;;
    most)
      command=(most "$file")
      keys=("pgdn=$(key knp)" "pgup=$(key kpp)" "down=$(key kcud1)" "end=B" "up=$(key kcuu1)")
      quit=q ;;
    vim)
      command=(vim -u NONE -i NONE -n -N "$file")
      keys=("pgdn="$'\006' "pgup="$'\002' "down="$'\005' "end=G" "up="$'\031')
      quit=":q!"$'\r' ;;
    floor)
      command=("$floor" "$file")
      keys=("pgdn= " "pgup=b" "down=j" "end=G" "up=k")
      quit=q ;;
  esac
}

# One run of the driver in a clean environment; its figures go to standard output.
drive() {
  env -i HOME="$home" PATH="$PATH" TERM="$TERM" LANG=C.UTF-8 LESSHISTFILE=- "$driver" "$@"
}

timed_run() {
  local program=$1 scenario=$2 arguments=() k
  plan "$program" "$scenario"
  [ -n "$mark" ] && arguments+=(-w "$mark")
  for k in "${prelude[@]}"; do arguments+=(-k "$k"); done
  for k in 0 0 0 1 1 2 2 2 2 2 2 2 2 2 2 4 4 4 4 4 3; do arguments+=(-k "${keys[$k]}"); done
  drive "${arguments[@]}" -q "$quit" -- "${command[@]}"
}

# System calls in total and writes, for a run with `pages` PgDn.
strace_run() {
  local program=$1 scenario=$2 pages=$3 arguments=() k
  plan "$program" "$scenario"
  [ -n "$mark" ] && arguments+=(-w "$mark")
  for k in "${prelude[@]}"; do arguments+=(-k "$k"); done
  for ((k = 0; k < pages; k++)); do arguments+=(-k "${keys[0]}"); done
  drive -i 100 "${arguments[@]}" -q "$quit" -- strace -c -f -o "$folder/strace.txt" \
    "${command[@]}" >/dev/null
  awk '$NF == "total" { total = $4 }
       $NF ~ /^(write|writev|pwrite64)$/ { writes += $4 }
       END { print total + 0, writes + 0 }' "$folder/strace.txt"
}

results="$folder/results.txt"
for scenario in "${scenarios[@]}"; do
  echo "== $scenario: a warm-up run each, then $runs interleaved runs" >&2
  for program in "${present[@]}"; do timed_run "$program" "$scenario" >/dev/null; done
  for ((run = 1; run <= runs; run++)); do
    for program in "${present[@]}"; do
      timed_run "$program" "$scenario" | awk -v s="$scenario" -v p="$program" '
        $1 == "first" { first = $2; bfirst = $3 }
        $1 == "key" && $2 == "hex" { first += $3 }
        $1 == "key" && $2 != "hex" { print s, p, $2, $3; if ($2 == "pgdn") print s, p, "bytes", $4 }
        $1 == "key" && $2 == "pgup" { pgups++; pgup += $4 }
        $1 == "key" && $2 == "down" { downs++; down += $4 }
        $1 == "key" && $2 == "up" { ups++; up += $4 }
        $1 == "quit" { print s, p, "bquit", $3 }
        $1 == "maxrss_kb" { print s, p, "rss", $2 }
        $1 == "status" && $2 != 0 { print "status " $2 > "/dev/stderr" }
        END { print s, p, "first", first; print s, p, "bfirst", bfirst
              if (pgups) print s, p, "bpgup", pgup / pgups
              if (downs) print s, p, "bdown", down / downs
              if (ups) print s, p, "bup", up / ups }' >>"$results"
    done
  done
  for program in "${present[@]}"; do
    read -r calls0 writes0 < <(strace_run "$program" "$scenario" 0)
    read -r calls10 writes10 < <(strace_run "$program" "$scenario" 10)
    awk -v s="$scenario" -v p="$program" -v c="$((calls10 - calls0))" -v w="$((writes10 - writes0))" \
      'BEGIN { print s, p, "calls", c / 10; print s, p, "writes", w / 10 }' >>"$results"
  done
done

# Medians by scenario, program and figure, then the table with each figure's ratio to less.
sort -k1,1 -k2,2 -k3,3 -k4,4g "$results" | awk -v order="${scenarios[*]}" -v shown="${present[*]}" '
  function flush() {
    if (group == "") return
    median[group] = (count % 2) ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
  }
  { key = $1 SUBSEP $2 SUBSEP $3
    if (key != group) { flush(); group = key; count = 0 }
    v[++count] = $4 }
  END {
    flush()
    split("first pgdn pgup down up end bfirst bytes bpgup bdown bup bquit calls writes rss", figure, " ")
    split("first ms|PgDn ms|PgUp ms|Down ms|Up ms|End ms|B/first|B/PgDn|B/PgUp|B/Down|B/Up|B/quit|sys/PgDn|wr/PgDn|RSS KB", title, "|")
    split(order, scenario, " "); split(shown, program, " ")
    printf "%-5s %-7s", "file", "program"
    for (f = 1; f in figure; f++) printf " %15s", title[f]
    printf "\n"
    for (s = 1; s in scenario; s++) for (p = 1; p in program; p++) {
      printf "%-5s %-7s", scenario[s], program[p]
      for (f = 1; f in figure; f++) {
        value = median[scenario[s], program[p], figure[f]]
        base = median[scenario[s], "less", figure[f]]
        text = (figure[f] == "rss" || figure[f] ~ /^b/) ? sprintf("%d", value) : sprintf("%.2f", value)
        if (program[p] != "less" && base > 0) text = text sprintf(" %5.2fx", value / base)
        printf " %15s", text
      }
      printf "\n"
    }
  }'
echo "medians of $runs runs; ratios are to less; 80x25, TERM=$TERM, LANG=C.UTF-8"
