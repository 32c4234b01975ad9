#!/usr/bin/env bash
# The import benchmark: peak memory and speed of import_tracks on large inputs, which must not
# make its memory grow. Generates once, into bench-data/tracks/:
#   (a) a CSV of ROWS rows (default 20,000,000): 200 aeromagnetic surveys of 100 lines each, and the
#       same rows in PARTS files (default 4) of 200/PARTS surveys each
#   (b) the EW9704 cruise repeated COPIES times (default 200) as cruises of their own, gzip-compressed
# and imports each with its record store and without it (--no-store), RUNS times (default 3), the
# two runs of a pair back to back, reporting wall and processor time (user + system), rows per
# second, the peak resident memory (/usr/bin/time -v) and the store's size, and the medians of the
# runs. Then it extracts every record of every survey (a search without polygons) from the stores:
# for the CSV from the stores of the PARTS files, imported as data bases of their own, since a
# results line holds a survey's location in the inventory in seven digits (an inventory of 20
# million points is past them); for the cruises from their one store; and, for the CSV, the records
# inside a polygon (--inside), in records per second. The machine's core count and load are printed
# before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh import_tracks extract_data magscan >/dev/null
bin=$PWD/build/bin
data=${BENCH_DATA:-$PWD/bench-data}/tracks
rows=${ROWS:-20000000}
parts=${PARTS:-4}
copies=${COPIES:-200}
runs=${RUNS:-3}
mkdir -p "$data/inv" "$data/work"
export TALVEN_RUN_DATE=20261216 XDG_CONFIG_HOME=$data/config
echo "cores: $(nproc); load before: $(cut -d' ' -f1-3 /proc/loadavg)"

csv=$data/lines-$rows.csv
if [ ! -f "$csv" ]; then
  echo "generating $csv"
  awk -v rows="$rows" 'BEGIN {
    print "survey,line,lat,lon,tmi,rad"
    per_survey = rows / 200; per_line = per_survey / 100
    for (i = 0; i < rows; i++) {
      s = int(i / per_survey); l = int((i % per_survey) / per_line); k = i % per_line
      lat = -60 + (s % 12) * 10 + l * 0.05; lon = -170 + int(s / 12) * 20 + k * (10.0 / per_line)
      printf "S%04d,%d,%.5f,%.5f,%.1f,%s\n", s, l, lat, lon, 50000 + (k % 97), (k % 3 ? "12.5" : "")
    }
  }' > "$csv.part"
  mv "$csv.part" "$csv"
fi
# The parts: whole surveys, in order, each file with the header line.
if [ ! -f "$data/lines-$rows-part$parts.csv" ]; then
  echo "splitting $csv into $parts files"
  awk -v per=$((rows / parts)) -v base="$data/lines-$rows-part" '
    NR == 1 { header = $0; next }
    { p = int((NR - 2) / per) + 1 }
    p != last { if (file) close(file); file = base p ".csv"; print header > file; last = p }
    { print > file }' "$csv"
fi

cruises=$data/ew9704x$copies.m77t.gz
if [ ! -f "$cruises" ]; then
  echo "generating $cruises"
  src=${SHARED_DATA:-$PWD/../shared/data}/mgd77t/ew9704.m77t.xz
  # head closes the pipe early; the header line is all it needs.
  { xz -dc "$src" | head -1 || true
    for c in $(seq 1 "$copies"); do xz -dc "$src" | tail -n +2 | sed "s/^EW9704/E$(printf %05d "$c")/"; done
  } | gzip -1 > "$cruises.part"
  mv "$cruises.part" "$cruises"
fi

# measure NAME ROWS COMMAND...: wall time, processor time, rows per second (of the wall time) and
# peak memory of one run; the figures are also kept, one line per run, in NAME.runs (NAME without
# its run number)
measure() {
  local name=$1 input_rows=$2
  shift 2
  /usr/bin/time -v "$@" > "$data/$name.out" 2> "$data/$name.time"
  awk -v name="$name" -v rows="$input_rows" -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, t, ":"); secs = (n == 3 ? t[1] * 3600 + t[2] * 60 + t[3] : t[1] * 60 + t[2]) }
    /User time/ { cpu += $2 } /System time/ { cpu += $2 }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%-16s %10d rows %7.1f s (cpu %6.1f s) %9.0f rows/s  peak memory %6.1f MB\n", name, rows, secs, cpu, rows / secs, kb / 1024
          printf "%s %s %s %s\n", rows, secs, cpu, kb > "/dev/stderr" }' \
    "$data/$name.time" 2>> "$data/${name%-[0-9]*}.runs"
}

# median NAME: the medians of the runs of NAME (wall and processor time each on its own)
median() {
  awk -v name="$1" '{ rows = $1; wall[NR] = $2; cpu[NR] = $3; kb[NR] = $4 }
    function med(a, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    END { w = med(wall, NR); c = med(cpu, NR); m = med(kb, NR)
          printf "%-16s median of %d: %7.1f s (cpu %6.1f s) %9.0f rows/s  peak memory %6.1f MB\n", name, NR, w, c, rows / w, m / 1024 }' \
    "$data/$1.runs"
}

# size NAME FILE ROWS: the store's size in all and per million rows
size() {
  stat -c %s "$2" | awk -v name="$1" -v rows="$3" '{ printf "%-16s store %8.1f MB, %6.1f MB per million rows\n", name, $1 / 1e6, $1 / 1e6 / (rows / 1e6) }'
}

csv_import=(--format csv --survey survey --line line --lat lat --lon lon --component 1=tmi --component 5=rad)
mgd77t_rows=$((copies * 47880))
rm -f "$data"/*.runs
for run in $(seq 1 "$runs"); do
  echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
  measure "csv-no-store-$run" "$rows" "$bin/import_tracks" --no-store "${csv_import[@]}" "$data/inv" aro001 "$csv"
  measure "csv-store-$run" "$rows" "$bin/import_tracks" "${csv_import[@]}" "$data/inv" aro001 "$csv"
done
for run in $(seq 1 "$runs"); do
  echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
  measure "mgd77t-no-store-$run" "$mgd77t_rows" "$bin/import_tracks" --no-store --format mgd77t "$data/inv" trk001 "$cruises"
  measure "mgd77t-store-$run" "$mgd77t_rows" "$bin/import_tracks" --format mgd77t "$data/inv" trk001 "$cruises"
done
for name in csv-no-store csv-store mgd77t-no-store mgd77t-store; do median "$name"; done
size csv-store "$data/inv/aro001.gpkg" "$rows"
size mgd77t-store "$data/inv/trk001.gpkg" "$mgd77t_rows"

# Every survey: a search without polygons, on each part of the CSV and on the cruises; then a
# polygon over a part of the first part's surveys.
printf ' KEY\nTRKALL\n DATA\ntrk001 bench\n END\n' > "$data/work/TRKALL.cri"
printf ' KEY\nPART\n DATA\naro002 bench\n+POLY\n-55 -165\n-20 -165\n-20 -110\n-55 -110\n99 0\n99 0\n END\n' > "$data/work/PART.cri"
"$bin/magscan" trk001 TRKALL "$data/inv" "$data/work" </dev/null >/dev/null 2>&1
all_rows=0
for part in $(seq 1 "$parts"); do
  base=aro$(printf %03d $((part + 1)))
  "$bin/import_tracks" "${csv_import[@]}" "$data/inv" "$base" "$data/lines-$rows-part$part.csv" >/dev/null
  printf ' KEY\nALL%d\n DATA\n%s bench\n END\n' "$part" "$base" > "$data/work/ALL$part.cri"
  "$bin/magscan" "$base" "ALL$part" "$data/inv" "$data/work" </dev/null >/dev/null 2>&1
  if grep -q '^.\{17\}\*' "$data/work/ALL$part.mgn"; then echo "ALL$part.mgn: a location past seven digits" >&2; exit 1; fi
  part_rows=$(awk 'length($0) == 86 { n += $(NF - 4) } END { print n }' "$data/work/ALL$part.mgn")
  all_rows=$((all_rows + part_rows))
  measure "extract-csv-$part" "$part_rows" "$bin/extract_data" "$data/work/ALL$part.mgn" "$data/inv/$base.gpkg" "$data/extract.csv"
done
awk -v parts="$parts" '{ rows += $1; wall += $2; cpu += $3; if ($4 > kb) kb = $4 }
  END { printf "%-16s %10d rows %7.1f s (cpu %6.1f s) %9.0f rows/s  peak memory %6.1f MB (%d stores)\n", "extract-csv", rows, wall, cpu, rows / wall, kb / 1024, parts }' \
  "$data/extract-csv.runs"
measure extract-mgd77t "$mgd77t_rows" "$bin/extract_data" "$data/work/TRKALL.mgn" "$data/inv/trk001.gpkg" "$data/extract.m77t"
"$bin/magscan" aro002 PART "$data/inv" "$data/work" </dev/null >/dev/null 2>&1
"$bin/extract_data" --inside "$data/work/PART.mgn" "$data/inv/aro002.gpkg" "$data/part.csv" > "$data/part.count"
measure extract-inside "$(($(wc -l < "$data/part.csv") - 1))" "$bin/extract_data" --inside "$data/work/PART.mgn" \
  "$data/inv/aro002.gpkg" "$data/part.csv"
cat "$data/csv-store-1.out" "$data/mgd77t-store-1.out" "$data/extract-csv-1.out" "$data/extract-mgd77t.out" "$data/extract-inside.out"
rm -f "$data/extract.csv" "$data/extract.m77t" "$data/part.csv"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
