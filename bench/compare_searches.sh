#!/usr/bin/env bash
# Runs a few hundred generated searches with two magscan programs and compares every file each
# search writes, byte for byte: for checking that a change to the walk, the reader or the point
# test (threads, memory map, point index) leaves every output as it was.
#
#   bench/compare_searches.sh BEFORE_MAGSCAN AFTER_MAGSCAN [SEARCHES]     (default 300)
#
# The inventory (3,000 surveys of 30 to 900 points, about 40 MB) is generated once into
# bench-data/compare with build/bin/make_bench_inventory. Each search has random criteria: none to
# three polygons (circles, stars with random spikes, boxes with many vertices per side, some
# across the 180-degree meridian, from 3 to 400 vertices, half of them around the place where a
# tenth of the surveys lie), and now and then a data kind, components, years or an identifier
# include list; every tenth narrows the search before it (SUBS, a list walk). BEFORE runs as it
# is; AFTER runs with TALVEN_THREADS cycling through 1, 2, 3 and 5 (and whatever else the
# environment sets, such as TALVEN_MAP=1). Prints the differing files and ends with status 1 when
# any differ.
set -euo pipefail
cd "$(dirname "$0")/.."
before=$(realpath "$1")
after=$(realpath "$2")
searches=${3:-300}
data=${BENCH_DATA:-$PWD/bench-data}/compare
inventory=$data/inventory
mkdir -p "$inventory"
[ -f "$inventory/aro001.inv" ] || build/bin/make_bench_inventory "$inventory" aro001 3000 30 900 5 >/dev/null
export XDG_CONFIG_HOME=$data/config TALVEN_RUN_DATE=20261216
rm -rf "$data/before" "$data/after" "$data/criteria"
mkdir -p "$data/criteria"

# criteria SEED KEY PREVIOUS_KEY: a criteria file on standard output
criteria() {
  awk -v seed="$1" -v key="$2" -v previous="$3" '
    function rnd(a, b) { return a + (b - a) * rand() }
    function pick(n) { return int(rand() * n) }
    function polygon(   shape, n, la, lo, r, i, a, rr, k, s, w, north, e, across) {
      across = rand() < 0.15
      shape = pick(3)
      n = 3 + pick(across ? 97 : (rand() < 0.2 ? 398 : 60))
      if (across) { la = rnd(-50, 50); lo = rnd(172, 188) }
      else if (rand() < 0.5) { la = rnd(40, 50); lo = rnd(4, 16) }
      else { la = rnd(-60, 60); lo = rnd(-170, 170) }
      r = across ? rnd(1, 8) : rnd(0.3, 25)
      if (la + r > 89) r = 89 - la
      if (la - r < -89) r = la + 89
      if (shape < 2) {
        for (i = 0; i < n; i++) {
          a = 2 * 3.14159265358979 * i / n
          rr = (shape == 1 && i % 2) ? r * rnd(0.2, 0.95) : r
          printf "%.3f, %.3f\n", la + rr * sin(a), lo + rr * cos(a)
        }
      } else {
        k = int(n / 4) + 1; s = la - r; north = la + r; w = lo - r; e = lo + r
        for (i = 0; i < k; i++) printf "%.3f, %.3f\n", s, w + (e - w) * i / k
        for (i = 0; i < k; i++) printf "%.3f, %.3f\n", s + (north - s) * i / k, e
        for (i = 0; i < k; i++) printf "%.3f, %.3f\n", north, e - (e - w) * i / k
        for (i = 0; i < k; i++) printf "%.3f, %.3f\n", north - (north - s) * i / k, w
      }
    }
    BEGIN {
      srand(seed)
      printf " KEY\n%s\n DATA\naro001 Benchmark inventory\n", key
      if (previous != "" && seed % 10 == 0) printf "+SUBS\n%s\n", previous
      if (rand() < 0.2) { split("ANAL DIGI BOTH INCL ONLY", kinds, " "); printf " TYPE\n%s\n", kinds[1 + pick(5)] }
      if (rand() < 0.2) printf "%sPARA\n%d%d%d%d%d\n", (rand() < 0.5 ? "+" : "-"), pick(2), pick(2), pick(2), pick(2), pick(2)
      if (rand() < 0.1) { y = 1950 + pick(60); printf "+YEAR\n%4d %4d\n", y, y + pick(20) }
      if (rand() < 0.15) {
        printf "+KELD\n"
        p = pick(20)
        for (j = 0; j < 1 + pick(4); j++) { printf "P%03d\n", p; p += 1 + pick(20) }
        printf "99999999\n"
      }
      count = pick(4)
      if (rand() < 0.7 && count == 0) count = 1
      if (count > 0) printf "+POLY\n"
      for (c = 0; c < count; c++) { if (c > 0) printf "99 0\n"; polygon() }
      if (count > 0) printf "99 0\n99 0\n"
      printf " END\n"
    }'
}

threads=(1 2 3 5)
# Both programs run in the same work folder, so that the messages naming files are the same.
for side in before after; do
  rm -rf "$data/work"
  mkdir -p "$data/work"
  previous=
  for i in $(seq 1 "$searches"); do
    key=$(printf 'S%05d' "$i")
    [ "$side" = before ] && criteria "$i" "$key" "$previous" >"$data/criteria/$key.cri"
    cp "$data/criteria/$key.cri" "$data/work/"
    if [ "$side" = before ]; then
      "$before" aro001 "$key" "$inventory" "$data/work" >"$data/work/$key.out" 2>&1 </dev/null || true
    else
      TALVEN_THREADS=${threads[$((i % 4))]} "$after" aro001 "$key" "$inventory" "$data/work" >"$data/work/$key.out" 2>&1 </dev/null || true
    fi
    previous=$key
  done
  mv "$data/work" "$data/$side"
done

selected=$(cat "$data"/after/*.mgn 2>/dev/null | grep -c '^P' || true)
files=$(find "$data/after" -type f | wc -l)
if diff -r "$data/before" "$data/after" >"$data/differences.txt"; then
  echo "$searches searches, $files files, $selected results lines: all the same"
else
  echo "$searches searches: files differ (see $data/differences.txt):"
  diff -rq "$data/before" "$data/after" | head -20
  exit 1
fi
