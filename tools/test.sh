#!/usr/bin/env bash
# Builds everything and runs every test. Usage: tools/test.sh [preset]
set -euo pipefail
preset=${1:-default}
cd "$(dirname "$0")/.."
tools/setup.sh "$preset"
# Under the sanitizers every run of a sweep that loads the module plays in a process of its own
# (tests/kit/forked_sweep.h), so no test process grows with its runs and all run side by side.
ctest --preset "$preset"
