#!/usr/bin/env bash
# Builds the add-on and the simulated host, then plays the demo scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh default
build/tools/hostrun/hostrun --addon build/VeltraneCoverings.so --scenario scenarios/demo.xml
