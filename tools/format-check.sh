#!/usr/bin/env bash
# Checks every tracked C++ source against .clang-format (clang-format 14, as the machines have it)
# and lists the files that differ. Usage: tools/format-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang-format-14
  format=clang-format-14
fi
bad=$(git ls-files -z '*.cpp' '*.h' | xargs -0 -n 50 -P 4 "$format" --dry-run 2>&1 |
      sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  printf 'Not formatted as .clang-format says (run %s -i on them):\n%s\n' "$format" "$bad"
  exit 1
fi
echo "format: every C++ source follows .clang-format"
