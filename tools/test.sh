#!/usr/bin/env bash
# Builds everything and runs every test. Usage: tools/test.sh [preset]
set -euo pipefail
preset=${1:-default}
cd "$(dirname "$0")/.."
tools/setup.sh "$preset"
if [ "$preset" = asan ]; then
  # Under the sanitizers a fault sweep's process grows to several GB by its end (it loads and
  # plays the module hundreds of times): the sweeps run two at a time, after the rest.
  ctest --preset asan -E sweep
  ctest --preset asan -R sweep -j 2
else
  ctest --preset "$preset"
fi
