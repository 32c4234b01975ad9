#!/usr/bin/env bash
# The import benchmark: peak memory and speed of import_tracks on large inputs, which must not
# make its memory grow. Generates once, into bench-data/tracks/:
#   (a) a CSV of ROWS rows (default 20,000,000): 200 aeromagnetic surveys of 100 lines each
#   (b) the EW9704 cruise repeated COPIES times (default 200) as cruises of their own, gzip-compressed
# and imports each, reporting wall time, rows per second and the peak resident memory
# (/usr/bin/time -v).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
bin=$PWD/build/bin
data=${BENCH_DATA:-$PWD/bench-data}/tracks
rows=${ROWS:-20000000}
copies=${COPIES:-200}
mkdir -p "$data/inv"
export TALVEN_RUN_DATE=20261216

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

# measure NAME INPUT_ROWS COMMAND...: wall time, rows per second and peak memory of one run
measure() {
  local name=$1 input_rows=$2
  shift 2
  /usr/bin/time -v "$@" > "$data/$name.out" 2> "$data/$name.time"
  awk -v name="$name" -v rows="$input_rows" -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, t, ":"); secs = (n == 3 ? t[1] * 3600 + t[2] * 60 + t[3] : t[1] * 60 + t[2]) }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%-8s %10d rows  %7.1f s  %9.0f rows/s  peak memory %6.1f MB\n", name, rows, secs, rows / secs, kb / 1024 }' \
    "$data/$name.time"
}

measure csv "$rows" "$bin/import_tracks" --format csv --survey survey --line line --lat lat --lon lon \
  --component 1=tmi --component 5=rad "$data/inv" aro001 "$csv"
measure mgd77t "$((copies * 47880))" "$bin/import_tracks" --format mgd77t "$data/inv" trk001 "$cruises"
cat "$data/csv.out" "$data/mgd77t.out"
