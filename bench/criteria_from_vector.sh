#!/usr/bin/env bash
# The polygon benchmark: criteria_from_vector on a coastline of VERTICES vertices (default 155,000),
# which it must simplify to a criteria polygon's 999 in at most 2 s. Generates once, into
# bench-data/polygons/, a star-shaped (so simple) ring of that many vertices about 54 N 2 W, with
# wiggles down to a few thousandths of a degree as real coastlines have, and reports the processor
# and wall time of the conversion (/usr/bin/time) and what the tool says of the polygon.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh criteria_from_vector >/dev/null
bin=$PWD/build/bin
data=${BENCH_DATA:-$PWD/bench-data}/polygons
vertices=${VERTICES:-155000}
mkdir -p "$data"

coast=$data/coast-$vertices.geojson
if [ ! -f "$coast" ]; then
  echo "generating $coast"
  awk -v n="$vertices" 'BEGIN {
    srand(7); pi = atan2(0, -1)
    for (k = 2; k < 62; k++) { amp[k] = (rand() - 0.5) * 0.8 / k ^ 0.8; phase[k] = rand() * 2 * pi }
    printf "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{\"name\":\"coast\"},"
    printf "\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[["
    for (i = 0; i <= n; i++) {
      t = 2 * pi * (i % n) / n; r = 3
      for (k = 2; k < 62; k++) r += amp[k] * sin(k * t + phase[k])
      r += 0.01 * sin(3001 * t) + 0.004 * sin(12007 * t + 1) + 0.002 * sin(37003 * t)
      printf "%s[%.6f,%.6f]", (i ? "," : ""), -2 + r * cos(t) / cos(54 * pi / 180), 54 + r * sin(t)
    }
    printf "]]}}]}\n"
  }' > "$coast.part"
  mv "$coast.part" "$coast"
fi

/usr/bin/time -f "processor %U s user + %S s system, wall %e s, peak memory %M kB" \
  "$bin/criteria_from_vector" "$coast" > "$data/coast.cri"
echo "$(nproc) cores, load: $(uptime | sed 's/.*load average: //')"
