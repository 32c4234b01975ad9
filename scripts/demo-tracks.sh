#!/usr/bin/env bash
# The track demonstration: imports the two shipped MGD77T cruises into an inventory, draws a study
# area around a stretch of EW9704 (its crossing of 20-26 N, 65-57 W) as a GeoJSON file, turns it
# into a criteria file and searches it. The other cruise lies in the Pacific and is not selected.
# The selected track goes out as a GeoPackage layer and onto a map.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
bin=build/bin
cruises=${SHARED_DATA:-../shared/data}/mgd77t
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
