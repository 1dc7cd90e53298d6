#!/usr/bin/env bash
# How much of src/ the fuzzers' corpora reach: builds the fuzzers with clang's source-based
# coverage in build-coverage/, runs each over its corpus once and prints the line coverage of
# src/ per file and in total.
#
#   fuzz/coverage.sh [FUZZER CORPUS]...
#
# FUZZER is a target named after its fuzz/*.cpp file (viewer_fuzzer); CORPUS a folder of
# inputs. Without arguments every fuzzer runs over its seeds in fuzz/seeds/NAME/, NAME being
# the fuzzer's name without "_fuzzer".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-coverage"

pairs=("$@")
if ((${#pairs[@]} == 0)); then
  for source in "$root"/fuzz/*_fuzzer.cpp; do
    name="$(basename "$source" .cpp)"
    seeds="$root/fuzz/seeds/${name%_fuzzer}"
    [[ -d "$seeds" ]] && pairs+=("$name" "$seeds")
  done
fi
if ((${#pairs[@]} == 0 || ${#pairs[@]} % 2 != 0)); then
  echo "usage: $0 [FUZZER CORPUS]..." >&2
  exit 2
fi

fuzzers=()
for ((i = 0; i < ${#pairs[@]}; i += 2)); do fuzzers+=("${pairs[i]}"); done

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DVARDEX_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
cmake --build "$build" --target "${fuzzers[@]}"

profiles="$build/profiles"
rm -rf "$profiles"
mkdir -p "$profiles"
objects=()
for ((i = 0; i < ${#pairs[@]}; i += 2)); do
  fuzzer="${pairs[i]}"
  corpus="${pairs[i + 1]}"
  if [[ ! -d "$corpus" ]]; then
    echo "$0: no corpus folder $corpus" >&2
    exit 1
  fi
  echo "== $fuzzer over $corpus ($(find "$corpus" -type f | wc -l) inputs) =="
  # -runs=0 runs every input of the corpus once and generates none.
  LLVM_PROFILE_FILE="$profiles/$fuzzer-%p.profraw" "$build/$fuzzer" -runs=0 "$corpus" 2>&1 |
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' || true
  objects+=("$build/$fuzzer")
done

llvm-profdata-14 merge -sparse "$profiles"/*.profraw -o "$build/coverage.profdata"
# llvm-cov takes the first binary as it is, every other after -object.
others=()
for object in "${objects[@]:1}"; do others+=(-object "$object"); done
llvm-cov-14 report --instr-profile="$build/coverage.profdata" "${objects[0]}" "${others[@]}" \
  --show-region-summary=false --show-branch-summary=false --show-instantiation-summary=false \
  "$root/src"
