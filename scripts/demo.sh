#!/usr/bin/env bash
# The demonstration: builds the two programs it needs, makes the sample inventory from
# samples/surveys.txt, runs a polygon search (DEMO01) and a search that narrows its results
# (DEMO02), and shows each file they wrote. BUILD_DIR picks the build folder (default build),
# DEMO_OUT the output folder (default demo-out).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
bin=$build_dir/bin
out=${DEMO_OUT:-demo-out}

if [ ! -x "$bin/magscan" ] || [ ! -x "$bin/inventory_builder" ]; then
  echo "== The first run builds magscan and inventory_builder: about a minute on 2 idle cores,"
  echo "   longer on a busy machine. Later runs start at once."
fi
BUILD_DIR=$build_dir scripts/build.sh magscan inventory_builder

# show TITLE FILE: one line saying what the file is, then the file.
show() {
  echo
  echo "=== $1"
  cat "$2"
}

rm -rf "$out"
mkdir -p "$out/inv" "$out/work"
echo
echo "=== inventory_builder: the sample inventory from samples/surveys.txt"
"$bin/inventory_builder" samples/surveys.txt "$out/inv" aro001
cp samples/DEMO01.cri samples/DEMO02.cri "$out/work/"

for key in DEMO01 DEMO02; do
  echo
  echo "##### magscan aro001 $key $out/inv $out/work"
  show "$out/work/$key.cri: the criteria file, what the search asks for" "$out/work/$key.cri"
  echo
  echo "=== magscan's final message box, one line on standard error: [caption] message"
  # The window is standard output; kept in a file, since on a terminal it would clear the screen.
  XDG_CONFIG_HOME="$PWD/$out/config" "$bin/magscan" aro001 "$key" "$out/inv" "$out/work" \
    </dev/null >"$out/work/$key.window"
  show "$out/work/$key/$key.lsl: the complete list, the criteria, then one line per selected survey" \
    "$out/work/$key/$key.lsl"
  show "$out/work/$key/$key.lss: the concise list, the criteria, then one line per project (also the window, kept in $out/work/$key.window)" \
    "$out/work/$key/$key.lss"
  show "$out/work/$key/SEARCH.FIN: the finish file, how the search ended, for the program that started it" \
    "$out/work/$key/SEARCH.FIN"
done
show "$out/work/DEMO01.mgn: the results file of DEMO01, one line per selected survey (DEMO02 read it back)" \
  "$out/work/DEMO01.mgn"
echo
echo "The file formats are described in docs/ (docs/README.md lists them)."
