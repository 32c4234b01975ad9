#!/usr/bin/env bash
# The track demonstration: imports the two shipped MGD77T cruises into an inventory, draws a study
# area around a stretch of EW9704 (its crossing of 20-26 N, 65-57 W) as a GeoJSON file, turns it
# into a criteria file and searches it. The other cruise lies in the Pacific and is not selected.
# The selected track goes out as a GeoPackage layer and onto a map. BUILD_DIR picks the build
# folder (default build), SHARED_DATA the folder of the public data (default ../shared/data),
# DEMO_OUT the output folder (default demo-out).
set -euo pipefail
cd "$(dirname "$0")/.."
cruises=${SHARED_DATA:-../shared/data}/mgd77t
for cruise in ew9704 78123006; do
  if [ ! -f "$cruises/$cruise.m77t.xz" ]; then
    echo "$0: the cruise $cruises/$cruise.m77t.xz is missing." >&2
    echo "$0: The demonstration imports two public marine cruises, EW9704 and 78123006, in the MGD77T" >&2
    echo "$0: exchange format (each with its .h77t header file), which are kept outside the project in" >&2
    echo "$0: ../shared/data/mgd77t/ (its README.md describes them). Set SHARED_DATA to a folder that" >&2
    echo "$0: holds mgd77t/ with these files." >&2
    exit 1
  fi
done
build_dir=${BUILD_DIR:-build}
bin=$build_dir/bin
BUILD_DIR=$build_dir scripts/build.sh magscan import_tracks criteria_from_vector results_to_vector search_map >/dev/null
out=${DEMO_OUT:-demo-out}/tracks
rm -rf "$out"
mkdir -p "$out/inv" "$out/work"

echo "=== import_tracks: the two cruises into $out/inv/trk001.inv ==="
"$bin/import_tracks" --format mgd77t "$out/inv" trk001 "$cruises/ew9704.m77t.xz" "$cruises/78123006.m77t.xz"

cat > "$out/study-area.geojson" <<'JSON'
{"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "study area"},
  "geometry": {"type": "Polygon",
               "coordinates": [[[-65, 20], [-57, 20], [-57, 23], [-60, 26], [-65, 26], [-65, 20]]]}}]}
JSON
echo
echo "=== criteria_from_vector: $out/study-area.geojson to $out/work/STUDY.cri ==="
"$bin/criteria_from_vector" --key STUDY --title "EW9704 crossing" --data-base trk001 \
  --data-base-name "Imported cruises" "$out/study-area.geojson" > "$out/work/STUDY.cri"
cat "$out/work/STUDY.cri"

echo
echo "=== magscan trk001 STUDY: window ==="
XDG_CONFIG_HOME="$PWD/$out/config" "$bin/magscan" trk001 STUDY "$out/inv" "$out/work" </dev/null
echo
echo "=== complete list $out/work/STUDY/STUDY.lsl ==="
cat "$out/work/STUDY/STUDY.lsl"
echo
echo "=== results file $out/work/STUDY.mgn ==="
cat "$out/work/STUDY.mgn"
echo
echo "=== finish file $out/work/STUDY/SEARCH.FIN ==="
cat "$out/work/STUDY/SEARCH.FIN"

echo
echo "=== results_to_vector: the selected track to $out/STUDY.gpkg ==="
"$bin/results_to_vector" "$out/work/STUDY.mgn" "$out/inv/trk001.inv" "$out/STUDY.gpkg"

echo
echo "=== search_map: the study area and the selected track on $out/STUDY.png ==="
"$bin/search_map" --width 800 "$out/work/STUDY.mgn" "$out/inv/trk001.inv" "$out/work/STUDY.cri" "$out/STUDY.png"

echo
echo "=== extract_data: the selected records of EW9704 from the store, as MGD77T and as a GeoPackage ==="
"$bin/extract_data" "$out/work/STUDY.mgn" "$out/inv/trk001.gpkg" "$out/STUDY.m77t"
"$bin/extract_data" --inside "$out/work/STUDY.mgn" "$out/inv/trk001.gpkg" "$out/STUDY-inside.gpkg"
