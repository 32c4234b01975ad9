#!/usr/bin/env bash
# Serves the sample data with talven serve: builds what it needs, makes the sample inventory from
# samples/surveys.txt (and imports the two shipped public cruises when ../shared/data/mgd77t is
# there), and prints the address to open. BUILD_DIR picks the build folder (default build),
# SERVE_OUT the data folder (default demo-out/serve), LISTEN the address (default 127.0.0.1:8077).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
bin=$build_dir/bin
out=${SERVE_OUT:-demo-out/serve}
cruises=../shared/data/mgd77t

if [ ! -x "$bin/talven" ]; then
  echo "== The first run builds talven, magscan and the tools it uses, and the web page (npm ci):"
  echo "   several minutes on a busy 2-core machine. Later runs start at once."
fi
BUILD_DIR=$build_dir scripts/build.sh talven magscan inventory_builder import_tracks

mkdir -p "$out/inv" "$out/work"
[ -f "$out/inv/aro001.inv" ] || "$bin/inventory_builder" samples/surveys.txt "$out/inv" aro001
if [ -d "$cruises" ] && [ ! -f "$out/inv/trk001.inv" ] && compgen -G "$cruises/*.m77t*" >/dev/null; then
  echo "== importing the shipped cruises of $cruises as trk001"
  "$bin/import_tracks" --format mgd77t "$out/inv" trk001 "$cruises"/*.m77t* || echo "(the cruises could not be imported; serving the sample data only)"
fi
echo "== talven serve: open the address below; stop with Ctrl-C"
exec "$bin/talven" serve --listen "${LISTEN:-127.0.0.1:8077}" --inventory "$out/inv" --work "$out/work"
