#!/usr/bin/env bash
# Runs the chart build benchmark with the C library's default allocator settings and with an
# allocator told to keep freed memory, alternating the two, and prints the median time of each
# and their ratio. A ratio near 1 means the build's time is its own work, not page faults from
# memory that is handed back to the system and mapped again on the next build.
#
#   bench/compare_allocator.sh [build-dir] [rounds]     (defaults: build, 5)
#
# SIZES (default "1000 10000") picks the family sizes; MIN_TIME (default 0.5) the seconds each
# size runs per round.
set -euo pipefail

build=${1:-build}
rounds=${2:-5}
sizes=${SIZES:-1000 10000}
min_time=${MIN_TIME:-0.5}
bench="$build/bench/chart_build_bench"
keep='glibc.malloc.trim_threshold=2000000000:glibc.malloc.mmap_threshold=2000000000'

if [[ ! -x $bench ]]; then
    echo "compare_allocator: no benchmark at $bench (build the tree first)" >&2
    exit 2
fi

filter="BM_BuildChart/($(tr ' ' '|' <<<"$sizes"))\$"
results=$(mktemp)
trap 'rm -f "$results"' EXIT

# Prints "<mode> <size> <microseconds>" for every size of one run.
run() {
    local mode=$1
    shift
    env "$@" "$bench" --benchmark_filter="$filter" --benchmark_min_time="$min_time" \
        --benchmark_format=csv --benchmark_time_unit=us 2>/dev/null |
        awk -F, -v mode="$mode" '$1 ~ /^"BM_BuildChart\// { split($1, a, "/"); sub(/"$/, "", a[2]); print mode, a[2], $3 }'
}

for ((r = 1; r <= rounds; ++r)); do
    run default -u GLIBC_TUNABLES >>"$results"
    run kept GLIBC_TUNABLES="$keep" >>"$results"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%8s %14s %14s %7s\n' people 'default (us)' 'kept (us)' ratio
for size in $sizes; do
    d=$(awk -v s="$size" '$1 == "default" && $2 == s { print $3 }' "$results" | median)
    k=$(awk -v s="$size" '$1 == "kept" && $2 == s { print $3 }' "$results" | median)
    awk -v s="$size" -v d="$d" -v k="$k" 'BEGIN { printf "%8d %14.1f %14.1f %7.2f\n", s, d, k, d / k }'
done
echo "(median of $rounds alternating runs each; kept: GLIBC_TUNABLES=$keep)"
