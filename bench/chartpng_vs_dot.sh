#!/usr/bin/env bash
# Times chartpng against Graphviz's dot drawing the same family, whole process each (start-up,
# layout, painting, PNG encoding, writing the file), side by side in one hyperfine run per
# family size, and prints the median times, their ratio and the sizes of the two PNG files.
# The families are those of the benchmarks (bench/BenchFamily.h).
#
#   bench/chartpng_vs_dot.sh [build-dir] [runs]          (defaults: build, 10)
#
# SIZES (default "16 110 1000") picks the family sizes; families of 1,000 people or more get at
# most LARGE_RUNS runs (default 3), as dot takes half a minute on them. PEER names the script
# that turns a family into dot's input (default ../shared/peers/family2dot.py from the project's
# root, wherever the script is run from).
set -euo pipefail

build=${1:-build}
runs=${2:-10}
sizes=${SIZES:-16 110 1000}
large_runs=${LARGE_RUNS:-3}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
peer=${PEER:-$root/../shared/peers/family2dot.py}
chartpng="$build/tools/chartpng/chartpng"

for tool in hyperfine dot python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "chartpng_vs_dot: $tool is not installed" >&2
        exit 2
    fi
done
if [[ ! -x $chartpng ]]; then
    echo "chartpng_vs_dot: no chartpng at $chartpng (build the tree first)" >&2
    exit 2
fi
if [[ ! -r $peer ]]; then
    echo "chartpng_vs_dot: no family-to-dot script at $peer (set PEER)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A family as chartdump reads it: both parents and grandparents, four married father's siblings
# with four children each, the people split between brothers and sisters and children.
family() {
    python3 - "$1" <<'EOF'
import json, sys
people = int(sys.argv[1])
s = max(1, people // 2)
c = max(1, people - s)
slots = ["Me", "Father", "", "Mother", "Grandfather", "Grandmother"]
slots += [f"Sibling {i}" for i in range(s)] + ["", "Spouse"]
slots += [f"Child {i}" for i in range(c)] + [""]
uncles = [[f"Uncle {r}", "", f"Uncle {r} Spouse"] + [f"Uncle {r} {k}" for k in "ABCD"] for r in range(4)]
print(json.dumps({"kinvorraArr": slots, "fatherSibling": uncles, "sibling": s, "child": c}))
EOF
}

summary="$work/summary.txt"
for n in $sizes; do
    family "$n" >"$work/family$n.json"
    r=$runs
    if ((n >= 1000 && r > large_runs)); then r=$large_runs; fi
    echo "== $n people, $r runs each"
    hyperfine --warmup 1 --runs "$r" --export-json "$work/times$n.json" \
        -n chartpng "'$chartpng' -o '$work/chartpng$n.png' < '$work/family$n.json'" \
        -n dot "python3 '$peer' < '$work/family$n.json' | dot -Tpng -o '$work/dot$n.png' 2>/dev/null"
    python3 - "$n" "$work/times$n.json" "$work/chartpng$n.png" "$work/dot$n.png" >>"$summary" <<'EOF'
import json, os, sys
n, times, ours, theirs = sys.argv[1:]
median = {r["command"]: r["median"] for r in json.load(open(times))["results"]}
print(f"{n:>6} {median['chartpng']:>10.3f} s {median['dot']:>9.3f} s {median['dot'] / median['chartpng']:>7.1f}x"
      f" {os.path.getsize(ours):>12,} B {os.path.getsize(theirs):>12,} B")
EOF
done

echo
echo "people   chartpng       dot    faster   chartpng PNG      dot PNG   (medians)"
cat "$summary"
