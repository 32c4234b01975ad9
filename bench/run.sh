#!/usr/bin/env bash
# The search benchmark. Generates (once, into bench-data/) a 1.1 GB inventory, a 4.4 GB one made the
# same way with four times the surveys (HUGE=0 leaves it out), and a smaller one whose locations
# stay below 10,000,000, then times on a warm page cache:
#   (a) reading the 1.1 GB inventory once with cat
#   (b) a polygon search whose 20-vertex polygon holds about a tenth of the tracks
#   (c) a search without polygons
#   (d) a search with an identifier include list that lets the walk skip ahead
#   (e) on the smaller inventory, a polygon search inside a predefined area with its area file,
#       against the same search walking the whole inventory
#   (f) a search whose 80-vertex polygon holds every track, so that every point is tested: on as
#       many threads as the machine has cores (TALVEN_THREADS unset), on one thread, reading the
#       inventory through a memory map (TALVEN_MAP=1), and on the 4.4 GB inventory against its own
#       cat
#   (g) the same points (exported once to a binary file) and polygon through `gmt gmtselect -F`,
#       when gmt is installed
# (a), (b) and (f) are timed in turn RUNS times (default 5), each search right after a cat of its
# inventory, and their medians compared, so that each ratio compares runs made under the same load;
# each is reported with its wall, user and sys time, its ratio to cat, the inventory's track points
# per second of wall time, its threads, and the load during the runs. (c), (d) and (e) are the best
# of three runs, (g) the best of two. The machine's core count and load are printed before and after;
# CACHE=reread reads the inventories back from disk first (see below). Peak heap use of (b)
# and (f) on both inventories is measured with heaptrack, peak memory (maximum resident set) with
# /usr/bin/time, when they are there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
bin=$PWD/build/bin
data=${BENCH_DATA:-$PWD/bench-data}
big=$data/big
huge=$data/huge
small=$data/small
work=$data/work
mkdir -p "$big" "$small" "$work"
export XDG_CONFIG_HOME=$data/config TALVEN_RUN_DATE=20261216

[ -f "$big/aro001.inv" ] || "$bin/make_bench_inventory" "$big" aro001 16000 600 5000
if [ "${HUGE:-1}" != 0 ]; then
  mkdir -p "$huge"
  [ -f "$huge/aro001.inv" ] || "$bin/make_bench_inventory" "$huge" aro001 64000 600 5000
fi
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

# one_ms COMMAND...: one run, in milliseconds
one_ms() {
  local seconds
  seconds=$( { TIMEFORMAT=%3R; time "$@" >/dev/null 2>&1 </dev/null; } 2>&1 )
  awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 + 0.5 }'
}

# median NUMBERS...
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

machine() { echo "$1: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"; }

# polygon_lines CENTRE_LAT CENTRE_LON RADIUS VERTICES: a circle as criteria polygon lines
polygon_lines() {
  awk -v la="$1" -v lo="$2" -v r="$3" -v n="$4" 'BEGIN {
    for (i = 0; i < n; i++) { a = 2 * 3.14159265358979 * i / n; printf "%.3f, %.3f\n", la + r * sin(a), lo + r * cos(a) }
  }'
}

# box_lines SOUTH NORTH WEST EAST PER_SIDE: a box as criteria polygon lines, PER_SIDE vertices on
# each side
box_lines() {
  awk -v s="$1" -v n="$2" -v w="$3" -v e="$4" -v k="$5" 'BEGIN {
    for (i = 0; i < k; i++) printf "%.3f, %.3f\n", s, w + (e - w) * i / k
    for (i = 0; i < k; i++) printf "%.3f, %.3f\n", s + (n - s) * i / k, e
    for (i = 0; i < k; i++) printf "%.3f, %.3f\n", n, e - (e - w) * i / k
    for (i = 0; i < k; i++) printf "%.3f, %.3f\n", n - (n - s) * i / k, w
  }'
}

write_criteria() {  # KEY, then body lines on standard input
  { printf ' KEY\n%s\n DATA\naro001 Benchmark inventory\n' "$1"; cat; printf ' END\n'; } >"$work/$1.cri"
}

{ printf '+POLY\n'; polygon_lines 45 10 4 20; printf '99 0\n99 0\n'; } | write_criteria BPOLY
write_criteria BNONE </dev/null
printf '+KELD\nP010\nP150\nP300\n99999999\n' | write_criteria BIDS
{ printf '+POLY\n'; polygon_lines 45 10 0.3 20; printf '99 0\n99 0\n'; } | write_criteria BAREA
# Every track of both inventories lies between 60 south and 66 north.
{ printf '+POLY\n'; box_lines -80 80 -179.9 179.9 20; printf '99 0\n99 0\n'; } | write_criteria BALL80

search() { "$bin/magscan" aro001 "$1" "$2" "$work"; }

machine "at the start"
cores=$(nproc)
threads=${TALVEN_THREADS:-$cores}
declare -A wall user sys
# timed NAME COMMAND...: runs the command once and adds its wall time (ms), user and sys time (s)
# to the runs of NAME.
timed() {
  local name=$1 times w u s
  shift
  times=$( { TIMEFORMAT='%3R %3U %3S'; time "$@" >/dev/null 2>&1 </dev/null; } 2>&1 )
  read -r w u s <<<"$times"
  wall[$name]+="$(awk -v s="$w" 'BEGIN { printf "%d", s * 1000 + 0.5 }') "
  user[$name]+="$u "
  sys[$name]+="$s "
}
median_of() { median ${1}; }
# track points of an inventory made by make_bench_inventory: every record but the header and each
# block's 91 records and end point
points_of() { awk -v bytes="$(stat -c %s "$1")" -v surveys="$2" 'BEGIN { printf "%d", bytes / 24 - 1 - surveys * 92 }'; }

# The file cache: a file just written (as the generator writes these) is held in 4 KB pages, one
# read back from disk in large folios where the file system makes them, and then `cat` takes about
# half the time while a search gains less. CACHE=reread drops each inventory from the cache and
# reads it back before the runs, so that both states can be measured.
if [ "${CACHE:-}" = reread ]; then
  for file in "$big/aro001.inv" "$huge/aro001.inv"; do
    if [ -f "$file" ]; then
      dd if="$file" iflag=nocache count=0 status=none
      cat "$file" >/dev/null
    fi
  done
fi
echo "file cache: ${CACHE:-as it is}; $(grep FileHugePages /proc/meminfo | tr -s ' ')"
cat "$big/aro001.inv" >/dev/null  # warm the page cache
size=$(stat -c %s "$big/aro001.inv")
loads=()
for _ in $(seq "${RUNS:-5}"); do
  timed a cat "$big/aro001.inv"
  timed b search BPOLY "$big"
  timed a2 cat "$big/aro001.inv"
  timed f search BALL80 "$big"
  timed a3 cat "$big/aro001.inv"
  TALVEN_THREADS=1 timed f1 search BALL80 "$big"
  timed a4 cat "$big/aro001.inv"
  TALVEN_MAP=1 timed fm search BALL80 "$big"
  if [ -f "$huge/aro001.inv" ] && [ "${HUGE:-1}" != 0 ]; then
    timed A cat "$huge/aro001.inv"
    timed F search BALL80 "$huge"
  fi
  loads+=("$(cut -d' ' -f1 /proc/loadavg)")
done
# All cat runs of the 1.1 GB inventory together.
wall[cat]="${wall[a]}${wall[a2]}${wall[a3]}${wall[a4]}"
user[cat]="${user[a]}${user[a2]}${user[a3]}${user[a4]}"
sys[cat]="${sys[a]}${sys[a2]}${sys[a3]}${sys[a4]}"
a=$(median_of "${wall[cat]}")
c=$(best_ms search BNONE "$big")
d=$(best_ms search BIDS "$big")
selected=$(grep -c '^P' "$work/BPOLY.mgn" || true)
all_selected=$(grep -c '^P' "$work/BALL80.mgn" || true)
big_points=$(points_of "$big/aro001.inv" 16000)

# report LABEL NAME CAT_MS POINTS THREADS
report() {
  local label=$1 name=$2 cat_ms=$3 points=$4 threads=$5 w
  w=$(median_of "${wall[$name]}")
  awk -v label="$label" -v w="$w" -v u="$(median_of "${user[$name]}")" -v s="$(median_of "${sys[$name]}")" \
      -v a="$cat_ms" -v p="$points" -v t="$threads" -v runs="${wall[$name]}" 'BEGIN {
    printf "%s\n    wall %d ms, user %.2f s, sys %.2f s, %.2f x cat, %.0f M points/s, %d thread(s)  (runs: %s)\n",
      label, w, u, s, (a > 0 ? w / a : 0), (w > 0 ? p / w / 1000 : 0), t, runs }'
}

echo "inventory: $big/aro001.inv, $((size / 1000000)) MB, $big_points track points; $cores cores, load during the runs: ${loads[*]}"
echo "(a) cat to /dev/null:          $a ms, user $(median_of "${user[cat]}") s, sys $(median_of "${sys[cat]}") s  (runs: ${wall[cat]})"
report "(b) polygon search ($selected surveys selected):" b "$a" "$big_points" "$threads"
echo "(c) search without polygons:   $c ms"
echo "(d) identifier include list:   $d ms"
report "(f) every track in an 80-vertex polygon ($all_selected surveys selected):" f "$a" "$big_points" "$threads"
report "(f) the same on one thread:" f1 "$a" "$big_points" 1
report "(f) read through a memory map (TALVEN_MAP=1):" fm "$a" "$big_points" "$threads"
b=$(median_of "${wall[b]}")
f=$(median_of "${wall[f]}")
f1=$(median_of "${wall[f1]}")
awk -v a="$a" -v b="$b" 'BEGIN { printf "ratio (b)/(a): %.2f (target at most 0.5)\n", (a > 0 ? b / a : 0) }'
awk -v a="$a" -v f="$f" 'BEGIN { printf "ratio (f)/(a): %.2f (target at most 1.0)\n", (a > 0 ? f / a : 0) }'
if [ -n "${wall[F]:-}" ]; then
  A=$(median_of "${wall[A]}")
  F=$(median_of "${wall[F]}")
  echo "(a) cat of the 4.4 GB inventory: $A ms  (runs: ${wall[A]})"
  report "(f) on the 4.4 GB inventory:" F "$A" "$(points_of "$huge/aro001.inv" 64000)" "$threads"
  awk -v F="$F" -v f="$f" 'BEGIN { printf "ratio (f) 4.4 GB / (f) 1.1 GB: %.2f (target at most 4.2)\n", (f > 0 ? F / f : 0) }'
fi

# The same points and polygon through a widely used program that selects points inside polygons.
if command -v gmt >/dev/null; then
  points=$data/big-points.f32
  [ -f "$points" ] || "$bin/export_track_points" "$big/aro001.inv" "$points" >/dev/null
  sed -n '/^+POLY/,/^99 0/p' "$work/BALL80.cri" | sed '1d;$d' | awk -F', ' '{ print $2, $1 }' >"$data/ball80.xy"
  cat "$points" >/dev/null
  # gmt writes its history file into the folder it runs in.
  select_points() { (cd "$data" && gmt gmtselect "$points" -bi2f -bo2f -F"$data/ball80.xy" >"$data/inside.f32"); }
  g_runs=("$(one_ms select_points)" "$(one_ms select_points)")
  g=$(printf '%s\n' "${g_runs[@]}" | sort -n | head -1)
  inside=$(stat -c %s "$data/inside.f32")
  rm -f "$data/inside.f32"
  echo "(g) gmt gmtselect -F, the points of (f) in its polygon: $g ms ($((inside / 8)) of $(($(stat -c %s "$points") / 8)) points inside; runs: ${g_runs[*]})"
  awk -v g="$g" -v f="$f" 'BEGIN { printf "ratio (g)/(f): %.1f (target at least 10)\n", (f > 0 ? g / f : 0) }'
else
  echo "(g) skipped: gmt is not installed (Debian package gmt)"
fi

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

# Peak heap and peak memory of (b) and (f), on the small inventory, the big one and the huge one.
for key in BPOLY BALL80; do
  for folder in "$small" "$big" $([ -f "$huge/aro001.inv" ] && [ "${HUGE:-1}" != 0 ] && echo "$huge"); do
    what="$key on $(basename "$folder")"
    if command -v heaptrack >/dev/null && command -v heaptrack_print >/dev/null; then
      rm -f "$data"/heap.*
      heaptrack -o "$data/heap" "$bin/magscan" aro001 "$key" "$folder" "$work" >/dev/null 2>&1 </dev/null || true
      peak=$(heaptrack_print "$data"/heap.* 2>/dev/null | grep -m1 'peak heap memory consumption' || echo "not measured")
      echo "heap (heaptrack), $what: $peak"
    fi
    if [ -x /usr/bin/time ]; then
      /usr/bin/time -v -o "$data/time.txt" "$bin/magscan" aro001 "$key" "$folder" "$work" >/dev/null 2>&1 </dev/null || true
      rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$data/time.txt")
      echo "peak memory (maximum resident set, /usr/bin/time -v), $what: ${rss:-not measured} kB"
    fi
  done
done
machine "at the end"
