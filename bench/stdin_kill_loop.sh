#!/usr/bin/env bash
# The copy of standard input leaves nothing behind however the program ends: RUNS piped starts,
# each sent SIGKILL at a random moment in its first milliseconds (0 to MAX_US microseconds after
# the start, while the pipe is still open), then a count of what is left in its temporary
# folder, and again after one more start that runs to its end. Where the file system cannot
# make a file without a name, a kill can leave a named copy, which that start removes. It
# prints the runs, how many the kill ended, the folder's file system, and the files left; the
# status is 1 when any file is left after the last start.
#   bench/stdin_kill_loop.sh [BINARY [RUNS [MAX_US [FOLDER]]]]
#   (defaults: build/vardex, 500, 3000, a new folder under $TMPDIR or /tmp)
set -euo pipefail
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"

binary=$(realpath "${1:-build/vardex}")
runs=${2:-500}
max_us=${3:-3000}
need_programs "$binary"
make_folder
copies=${4:-$folder/tmp}
mkdir -p "$copies"
[ -z "$(ls -A "$copies")" ] || fail "$copies is not empty"

# A FIFO that never delivers, for waits without starting a process.
mkfifo "$folder/never"
exec {never}<>"$folder/never"
pause() { read -r -t "$1" -u "$never" || true; }

killed=0
for ((run = 1; run <= runs; run++)); do
  delay=$(printf '0.%06d' $(( (RANDOM * 32768 + RANDOM) % (max_us + 1) )))
  # $! is the viewer's own process, the pipeline's last command.
  { printf 'bytes to copy\n'; pause 0.02; } | TMPDIR=$copies "$binary" >/dev/null 2>&1 &
  viewer=$!
  pause "$delay"
  if kill -KILL "$viewer" 2>/dev/null; then killed=$((killed + 1)); fi
  wait "$viewer" 2>/dev/null || true
done
wait

killed_left=$(find "$copies" -mindepth 1 | wc -l)
# Without a terminal the last start ends once its copy is made.
printf 'bytes to copy\n' | TMPDIR=$copies setsid -w "$binary" >/dev/null 2>&1 || true
left=$(find "$copies" -mindepth 1 | wc -l)
echo "runs: $runs, ended by SIGKILL: $killed, kill within ${max_us} us of the start"
echo "folder: $copies ($(stat -f -c %T "$copies"))"
echo "files left after the kills: $killed_left, after one more start: $left"
[ "$left" -eq 0 ]
