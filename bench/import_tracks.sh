#!/usr/bin/env bash
# The import benchmark: peak memory and speed of import_tracks on large inputs, which must not
# make its memory grow. Generates once, into bench-data/tracks/:
#   (a) a CSV of ROWS rows (default 20,000,000): 200 aeromagnetic surveys of 100 lines each
#   (b) the EW9704 cruise repeated COPIES times (default 200) as cruises of their own, gzip-compressed
# and imports each with its record store and without it (--no-store), reporting wall and processor
# time, rows per second, the peak resident memory (/usr/bin/time -v) and the store's size; then
# extracts from each store every record of every survey (a search without polygons) and, for the
# CSV, the records inside a polygon (--inside), in records per second. The machine's core count and
# load are printed before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
bin=$PWD/build/bin
data=${BENCH_DATA:-$PWD/bench-data}/tracks
rows=${ROWS:-20000000}
copies=${COPIES:-200}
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
# peak memory of one run
measure() {
  local name=$1 input_rows=$2
  shift 2
  /usr/bin/time -v "$@" > "$data/$name.out" 2> "$data/$name.time"
  awk -v name="$name" -v rows="$input_rows" -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, t, ":"); secs = (n == 3 ? t[1] * 3600 + t[2] * 60 + t[3] : t[1] * 60 + t[2]) }
    /User time/ { cpu += $2 } /System time/ { cpu += $2 }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%-16s %10d rows %7.1f s (cpu %6.1f s) %9.0f rows/s  peak memory %6.1f MB\n", name, rows, secs, cpu, rows / secs, kb / 1024 }' \
    "$data/$name.time"
}

# size NAME FILE ROWS: the store's size in all and per million rows
size() {
  stat -c %s "$2" | awk -v name="$1" -v rows="$3" '{ printf "%-16s store %8.1f MB, %6.1f MB per million rows\n", name, $1 / 1e6, $1 / 1e6 / (rows / 1e6) }'
}

csv_import=(--format csv --survey survey --line line --lat lat --lon lon --component 1=tmi --component 5=rad)
measure csv-no-store "$rows" "$bin/import_tracks" --no-store "${csv_import[@]}" "$data/inv" aro001 "$csv"
measure csv-store "$rows" "$bin/import_tracks" "${csv_import[@]}" "$data/inv" aro001 "$csv"
size csv-store "$data/inv/aro001.gpkg" "$rows"
mgd77t_rows=$((copies * 47880))
measure mgd77t-no-store "$mgd77t_rows" "$bin/import_tracks" --no-store --format mgd77t "$data/inv" trk001 "$cruises"
measure mgd77t-store "$mgd77t_rows" "$bin/import_tracks" --format mgd77t "$data/inv" trk001 "$cruises"
size mgd77t-store "$data/inv/trk001.gpkg" "$mgd77t_rows"

# Every survey: a search without polygons; then a polygon over a part of the CSV's surveys.
printf ' KEY\nALL\n DATA\naro001 bench\n END\n' > "$data/work/ALL.cri"
printf ' KEY\nTRKALL\n DATA\ntrk001 bench\n END\n' > "$data/work/TRKALL.cri"
printf ' KEY\nPART\n DATA\naro001 bench\n+POLY\n-55 -165\n-20 -165\n-20 -110\n-55 -110\n99 0\n99 0\n END\n' > "$data/work/PART.cri"
for key in ALL PART; do "$bin/magscan" aro001 "$key" "$data/inv" "$data/work" </dev/null >/dev/null 2>&1; done
"$bin/magscan" trk001 TRKALL "$data/inv" "$data/work" </dev/null >/dev/null 2>&1
# A location of 10,000,000 or more does not fit the results line's seven columns (it is written
# as asterisks, which no reader takes): the 20-million-row inventory's later surveys are left out.
for key in ALL PART; do grep -v '^.\{17\}\*\*\*\*\*\*\*' "$data/work/$key.mgn" > "$data/work/$key.part" || true; mv "$data/work/$key.part" "$data/work/$key.mgn"; done
all_rows=$(awk 'length($0) == 86 { n += $(NF - 4) } END { print n }' "$data/work/ALL.mgn")
measure extract-csv "$all_rows" "$bin/extract_data" "$data/work/ALL.mgn" "$data/inv/aro001.gpkg" "$data/extract.csv"
measure extract-mgd77t "$mgd77t_rows" "$bin/extract_data" "$data/work/TRKALL.mgn" "$data/inv/trk001.gpkg" "$data/extract.m77t"
"$bin/extract_data" --inside "$data/work/PART.mgn" "$data/inv/aro001.gpkg" "$data/part.csv" > "$data/part.count"
measure extract-inside "$(($(wc -l < "$data/part.csv") - 1))" "$bin/extract_data" --inside "$data/work/PART.mgn" \
  "$data/inv/aro001.gpkg" "$data/part.csv"
cat "$data/csv-store.out" "$data/mgd77t-store.out" "$data/extract-csv.out" "$data/extract-mgd77t.out" "$data/extract-inside.out"
rm -f "$data/extract.csv" "$data/extract.m77t" "$data/part.csv"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
