#!/usr/bin/env bash
# Runs one benchmark binary once (JSON, a few repetitions, medians of the CPU time, which other
# work on the machine disturbs less than the wall time) and prints, for every family of doubling
# sizes, time(2N) / time(N). Exits 1 when one ratio exceeds the limit (2.2 unless given), 2 when
# it finds no family to check. Run by hand; never a test or a CI step.
# A family is a benchmark's runs that differ in one argument or more; two runs make a doubling
# when every argument of the second is the first's or twice it (and one at least is twice it),
# wherever the argument stands: command_n/N/N/2 (the project and the selection grow together),
# edit_batch/N/1, command/N/0/2000. The arguments that double are shown as N, the sizes given are
# the first doubling one's. Runs whose arguments never double are listed as not checked.
# Families named Boost_<kernel> or Expat_<kernel> are the reference libraries measured beside
# Framework_<kernel>: their own growth is printed but not held to the limit, and a second table
# gives, run by run, each Framework_<kernel> over its reference (and a Framework_<kernel>_arcs,
# the same outlines with arcs, over Framework_<kernel> too).
# Usage: tools/bench-ratio.sh BINARY [LIMIT]; BENCH_FILTER (a regular expression) runs only the
# benchmarks it matches.
set -euo pipefail
binary=${1:?usage: bench-ratio.sh BINARY [LIMIT]}
limit=${2:-2.2}
repetitions=${BENCH_REPETITIONS:-9}
min_time=${BENCH_MIN_TIME:-2}  # seconds per size, shared by its repetitions
filter=${BENCH_FILTER:-.}

json=$(mktemp)
trap 'rm -f "$json"' EXIT
# Repetitions run interleaved in random order, so a burst of other work on the machine spoils
# single runs of several sizes rather than every run of one size.
"$binary" --benchmark_format=json --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
  --benchmark_filter="$filter" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true >"$json"

# One line per median: run name, time in nanoseconds.
awk '
  function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
  /"run_name":/ { run = value($0) }
  /"aggregate_name":/ { aggregate = value($0) }
  /"cpu_time":/ { time = value($0) }
  /"time_unit":/ { unit = value($0) }
  /^ *}/ {
    if (aggregate == "median") {
      scale = unit == "s" ? 1e9 : unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1
      printf "%s %.6f\n", run, time * scale
    }
    aggregate = ""
  }
' "$json" | awk -v limit="$limit" '
  # A field of a run name is an argument when it is a whole number, named (n:500) or not; the
  # run settings Google Benchmark adds to names are not arguments.
  function argument(field) {
    if (field ~ /^(threads|iterations|repeats|min_time|min_warmup_time):/) return 0
    return field ~ /^([A-Za-z_][A-Za-z0-9_]*:)?-?[0-9]+$/
  }
  function number(field) { sub(/^[^:]*:/, "", field); return field + 0 }
  function reference(name) { return name ~ /^(Boost|Expat)_/ }
  {
    runs++
    name[runs] = $1
    time[runs] = $2
    at[$1] = runs
    count[runs] = split($1, parts, "/")
    family[runs] = parts[1]
    rest[runs] = ""
    for (k = 2; k <= count[runs]; ++k) {
      field[runs, k] = parts[k]
      rest[runs] = rest[runs] "/" parts[k]
    }
    members[parts[1]] = members[parts[1]] " " runs
    if (!(parts[1] in seen)) { seen[parts[1]] = 1; order[++families] = parts[1] }
  }
  END {
    lines = 0
    for (f = 1; f <= families; ++f) {
      split(members[order[f]], list, " ")
      for (a in list) for (b in list) {
        i = list[a]; j = list[b]
        if (i == j || count[i] != count[j]) continue
        label = family[i]; doubled = 0; size = 0
        for (k = 2; k <= count[i]; ++k) {
          if (field[i, k] == field[j, k]) { label = label "/" field[i, k]; continue }
          if (argument(field[i, k]) && argument(field[j, k]) && number(field[i, k]) > 0 &&
              number(field[j, k]) == 2 * number(field[i, k])) {
            if (!doubled) size = number(field[i, k])
            doubled = 1
            label = label "/N"
            continue
          }
          doubled = -1
          break
        }
        if (doubled != 1) continue
        checked[i] = checked[j] = 1
        ratio = time[j] / time[i]
        held = !reference(family[i])
        if (held) held_count++
        flag = held && ratio > limit ? "  > " limit : ""
        if (held && ratio > limit) failed = 1
        line[++lines] = sprintf("%-44s %8d -> %-8d %6.3f%s", label, size, 2 * size, ratio, flag)
        key[lines] = sprintf("%s %012d", label, size)
      }
    }
    # In order of family and size.
    for (p = 2; p <= lines; ++p)
      for (q = p; q > 1 && key[q - 1] > key[q]; --q) {
        t = key[q]; key[q] = key[q - 1]; key[q - 1] = t
        t = line[q]; line[q] = line[q - 1]; line[q - 1] = t
      }
    for (p = 1; p <= lines; ++p) print line[p]

    unchecked = ""
    for (r = 1; r <= runs; ++r)
      if (count[r] > 1 && !(r in checked)) unchecked = unchecked "\n  " name[r]
    if (unchecked != "") printf "\nnot checked (no argument doubles):%s\n", unchecked

    header = 0
    for (r = 1; r <= runs; ++r) {
      if (family[r] !~ /^Framework_/) continue
      kernel = family[r]; sub(/^Framework_/, "", kernel)
      others = "Boost_" kernel " Expat_" kernel
      if (kernel ~ /_arcs$/) { plain = kernel; sub(/_arcs$/, "", plain); others = others " Framework_" plain }
      n = split(others, candidates, " ")
      for (c = 1; c <= n; ++c) {
        other = candidates[c] rest[r]
        if (!(other in at)) continue
        if (!header) { printf "\n%-52s  %s\n", "against", "time over the counterpart"; header = 1 }
        printf "%-52s  %8.3f  (%s)\n", name[r], time[r] / time[at[other]], candidates[c]
      }
    }
    if (!held_count) {
      print "no family of doubling sizes to check" > "/dev/stderr"
      exit 2
    }
    exit failed
  }
'
