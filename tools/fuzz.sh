#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a bounded time from its seed corpus.
# Usage: tools/fuzz.sh [seconds per harness]
set -euo pipefail
seconds=${1:-20}
cd "$(dirname "$0")/.."
if ! command -v clang++-14 >/dev/null || ! dpkg -s libclang-rt-14-dev >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang-14 libclang-rt-14-dev
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for harness in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$harness" _fuzz)
  work=$(mktemp -d)
  cp fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  status=0
  "$harness" -max_total_time="$seconds" -print_final_stats=1 "$work" >"$work.log" 2>&1 || status=$?
  grep -E '^(Done|==[0-9]+==ERROR)' "$work.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$work.log"
    echo "fuzz harness $name failed"
    exit 1
  fi
  rm -rf "$work" "$work.log"
done
