#!/usr/bin/env bash
# The search benchmark. Generates (once, into bench-data/) a 1 GB inventory and a smaller one whose
# locations stay below 10,000,000, then times on a warm page cache:
#   (a) reading the 1 GB inventory once with cat
#   (b) a polygon search whose 20-vertex polygon holds about a tenth of the tracks
#   (c) a search without polygons
#   (d) a search with an identifier include list that lets the walk skip ahead
#   (e) on the smaller inventory, a polygon search inside a predefined area with its area file,
#       against the same search walking the whole inventory
# Each time is the best of three runs. Peak heap use is measured with heaptrack when it is there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
bin=$PWD/build/bin
data=${BENCH_DATA:-$PWD/bench-data}
big=$data/big
small=$data/small
work=$data/work
mkdir -p "$big" "$small" "$work"
export XDG_CONFIG_HOME=$data/config TALVEN_RUN_DATE=20261216

[ -f "$big/aro001.inv" ] || "$bin/make_bench_inventory" "$big" aro001 16000 600 5000
[ -f "$small/aro001.inv" ] || "$bin/make_bench_inventory" "$small" aro001 64000 30 80 11

# best_ms COMMAND...: the shortest of three runs, in milliseconds (bash's own timer, so no helper
# process is counted)
best_ms() {
  local best= seconds ms
  for _ in 1 2 3; do
    seconds=$( { TIMEFORMAT=%3R; time "$@" >/dev/null 2>&1 </dev/null; } 2>&1 )
    ms=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 + 0.5 }')
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

# polygon_lines CENTRE_LAT CENTRE_LON RADIUS VERTICES: a circle as criteria polygon lines
polygon_lines() {
  awk -v la="$1" -v lo="$2" -v r="$3" -v n="$4" 'BEGIN {
    for (i = 0; i < n; i++) { a = 2 * 3.14159265358979 * i / n; printf "%.3f, %.3f\n", la + r * sin(a), lo + r * cos(a) }
  }'
}

write_criteria() {  # KEY, then body lines on standard input
  { printf ' KEY\n%s\n DATA\naro001 Benchmark inventory\n' "$1"; cat; printf ' END\n'; } >"$work/$1.cri"
}

{ printf '+POLY\n'; polygon_lines 45 10 4 20; printf '99 0\n99 0\n'; } | write_criteria BPOLY
write_criteria BNONE </dev/null
printf '+KELD\nP010\nP150\nP300\n99999999\n' | write_criteria BIDS
{ printf '+POLY\n'; polygon_lines 45 10 0.3 20; printf '99 0\n99 0\n'; } | write_criteria BAREA

search() { "$bin/magscan" aro001 "$1" "$2" "$work"; }

cat "$big/aro001.inv" >/dev/null  # warm the page cache
size=$(stat -c %s "$big/aro001.inv")
a=$(best_ms cat "$big/aro001.inv")
b=$(best_ms search BPOLY "$big")
c=$(best_ms search BNONE "$big")
d=$(best_ms search BIDS "$big")
selected=$(grep -c '^P' "$work/BPOLY.mgn" || true)

echo "inventory: $big/aro001.inv, $((size / 1000000)) MB"
echo "(a) cat to /dev/null:          $a ms"
echo "(b) polygon search:            $b ms  ($selected surveys selected)"
echo "(c) search without polygons:   $c ms"
echo "(d) identifier include list:   $d ms"
awk -v a="$a" -v b="$b" 'BEGIN { printf "ratio (b)/(a): %.2f (target at most 3)\n", (a > 0 ? b / a : 0) }'

# Area files: define an area around the search polygon, build its area file with an AREAS run,
# move it into the inventory folder and compare the search with and without it.
printf 'aro001bm           8\n' >"$small/aro001.arf"
polygon_lines 45 10 0.45 8 | awk -F', ' '{ printf "%7.3f%8.3f\n", $1, $2 }' >>"$small/aro001.arf"
printf ' KEY\nARO001BM\n TITL\nMOTE Inquiry#1\n DATA\naro001 Benchmark inventory\n END\n' >"$work/ARO001BM.cri"
TALVEN_ANSWERS=NO,YES "$bin/magscan" aro001 ARO001BM "$small" "$work" >/dev/null 2>&1 </dev/null
mv "$work/ARO001BM.are" "$small/aro001bm.are"
cat "$small/aro001.inv" >/dev/null
with_area=$(best_ms search BAREA "$small")
cp "$work/BAREA.mgn" "$work/BAREA.with-area"
mv "$small/aro001.arf" "$small/aro001.arf.off"
without_area=$(best_ms search BAREA "$small")
mv "$small/aro001.arf.off" "$small/aro001.arf"
same=$(cmp -s "$work/BAREA.mgn" "$work/BAREA.with-area" && echo "same results" || echo "RESULTS DIFFER")
echo "(e) small inventory $(( $(stat -c %s "$small/aro001.inv") / 1000000 )) MB, $(($(wc -l <"$small/aro001bm.are") - 9)) surveys in the area file:"
echo "    polygon search with the area file:  $with_area ms"
echo "    the same search walking everything: $without_area ms ($same)"
awk -v w="$with_area" -v o="$without_area" 'BEGIN { printf "    speed-up: %.1f (target at least 10)\n", (w > 0 ? o / w : o) }'

if command -v heaptrack >/dev/null && command -v heaptrack_print >/dev/null; then
  for folder in "$small" "$big"; do
    rm -f "$data"/heap.*
    heaptrack -o "$data/heap" "$bin/magscan" aro001 BPOLY "$folder" "$work" >/dev/null 2>&1 </dev/null || true
    peak=$(heaptrack_print "$data"/heap.* 2>/dev/null | grep -m1 'peak heap memory consumption' || echo "not measured")
    echo "heap, polygon search on $(basename "$folder"): $peak"
  done
fi
