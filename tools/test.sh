#!/usr/bin/env bash
# Builds everything and runs every test. Usage: tools/test.sh [preset]
set -euo pipefail
preset=${1:-default}
cd "$(dirname "$0")/.."
tools/setup.sh "$preset"
ctest --preset "$preset"
