#!/usr/bin/env bash
# The whole fault sweep: every call of every scenario of scenarios/ and of the session of every
# command faulted in turn with each kind of answer the fault registry has, each run in a process
# of its own. The suite faults a sample of the longest sessions' calls; this faults them all.
# Usage: tools/sweep.sh [preset]
set -euo pipefail
preset=${1:-default}
cd "$(dirname "$0")/.."
tools/setup.sh "$preset"
ARCHI_FULL_SWEEP=1 ctest --preset "$preset" -R 'fault_sweep\.every_call_fails_in_turn'
