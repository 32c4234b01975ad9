#!/usr/bin/env bash
# The demonstration: builds everything, makes the sample inventory from samples/surveys.txt, runs a
# polygon search (DEMO01) and a search that narrows its results (DEMO02), and shows what they wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
bin=build/bin
out=${DEMO_OUT:-demo-out}
rm -rf "$out"
mkdir -p "$out/inv" "$out/work"

"$bin/inventory_builder" samples/surveys.txt "$out/inv" aro001
cp samples/DEMO01.cri samples/DEMO02.cri "$out/work/"

for key in DEMO01 DEMO02; do
  echo
  echo "=== magscan aro001 $key: window ==="
  XDG_CONFIG_HOME="$PWD/$out/config" "$bin/magscan" aro001 "$key" "$out/inv" "$out/work" </dev/null
  echo
  echo "=== concise list $out/work/$key/$key.lss ==="
  cat "$out/work/$key/$key.lss"
  echo
  echo "=== finish file $out/work/$key/SEARCH.FIN ==="
  cat "$out/work/$key/SEARCH.FIN"
done
echo
echo "=== results file $out/work/DEMO01.mgn ==="
cat "$out/work/DEMO01.mgn"
