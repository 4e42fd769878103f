#!/usr/bin/env bash
# Runs one benchmark binary once (JSON, a few repetitions, medians of the CPU time, which other
# work on the machine disturbs less than the wall time) and prints, for every family
# of doubling sizes, time(2N) / time(N). Exits 1 when one ratio exceeds the limit (2.2 unless
# given). Run by hand; never a test or a CI step.
# Usage: tools/bench-ratio.sh BINARY [LIMIT]
set -euo pipefail
binary=${1:?usage: bench-ratio.sh BINARY [LIMIT]}
limit=${2:-2.2}
repetitions=${BENCH_REPETITIONS:-9}
min_time=${BENCH_MIN_TIME:-2}  # seconds per size, shared by its repetitions

json=$(mktemp)
trap 'rm -f "$json"' EXIT
# Repetitions run interleaved in random order, so a burst of other work on the machine spoils
# single runs of several sizes rather than every run of one size.
"$binary" --benchmark_format=json --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true >"$json"

# One line per median: family, N, time in nanoseconds.
awk '
  function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
  /"run_name":/ { run = value($0) }
  /"aggregate_name":/ { aggregate = value($0) }
  /"cpu_time":/ { time = value($0) }
  /"time_unit":/ { unit = value($0) }
  /^ *}/ {
    if (aggregate == "median" && run ~ /\/[0-9]+$/) {
      n = run; sub(/.*\//, "", n)
      family = run; sub(/\/[0-9]+$/, "", family)
      scale = unit == "s" ? 1e9 : unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1
      printf "%s %s %.6f\n", family, n, time * scale
    }
    aggregate = ""
  }
' "$json" | sort -k1,1 -k2,2n | awk -v limit="$limit" '
  {
    if ($1 == family && $2 == 2 * n) {
      ratio = $3 / t
      flag = ratio > limit ? "  > " limit : ""
      if (ratio > limit) failed = 1
      printf "%-40s %8d -> %-8d %6.3f%s\n", family, n, $2, ratio, flag
    }
    family = $1; n = $2; t = $3
  }
  END { exit failed }
'
