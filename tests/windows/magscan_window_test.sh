#!/usr/bin/env bash
# Works the Windows magscan's own window and message boxes on a virtual X display, as a user
# would: a developer search (the DEV01 case of the end-to-end tests) answers Yes to the YESNO box
# "Search for VOLDIR?", opens the About box from the Help menu while the prompt waits, types the
# volume 03 into the text window's prompt, answers No to "Is this an AREAS run?" and presses OK on
# the final box. The search must then leave exactly the lists,
# results file and finish file that the unattended DEV01 run leaves (line ends aside). Screenshots
# of the window with its boxes are saved in OUTPUT_FOLDER.
#
#   tests/windows/magscan_window_test.sh MAGSCAN_EXE LINUX_BIN_FOLDER OUTPUT_FOLDER
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 MAGSCAN_EXE LINUX_BIN_FOLDER OUTPUT_FOLDER" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
magscan=$(realpath "$1")
linux_bin=$(realpath "$2")
mkdir -p "$3"
output=$(realpath "$3")

program_name=magscan
# shellcheck source=tests/windows/window_test_lib.sh
. "$root/tests/windows/window_test_lib.sh"
on_own_display "$@"

data=$root/tests/data/search
expected=$data/expected/DEV01
make_work_folder

mkdir -p "$work/inv" "$work/work"
"$linux_bin/inventory_builder" --order shuffled --seed 5 --date-sorted 20260101 "$data/surveys.txt" "$work/inv" aro001 \
    >/dev/null
cp "$data/inputs/DEV01.cri" "$work/work/"

cd "$work"
# On a Wine desktop of its own, which draws the windows' title bars.
env -u TALVEN_ANSWERS TALVEN_RUN_DATE=20260115 TALVEN_WINE_DESKTOP=1280x960 "$root/scripts/run-on-wine.sh" "$magscan" \
    aro001 DEV01 inv work </dev/null >"$work/stdout" 2>"$work/stderr" &
run_pid=$!

window_named "TALVEN AEROMAGNETICS SEARCH" >/dev/null
window_named "SAY NO UNLESS YOU WANT TO RESTRICT SEARCH!" >/dev/null
sleep 0.5
import -window root "$output/magscan-yesno-box.png"
# Yes is the box's default button.
keys_to "SAY NO UNLESS YOU WANT TO RESTRICT SEARCH!" key Return

# While the prompt waits, the window's Help menu shows the About box with the program's version.
sleep 1
keys_to "TALVEN AEROMAGNETICS SEARCH" key alt+h
sleep 0.5
xdotool key a
window_named "About TALVEN AEROMAGNETICS SEARCH" >/dev/null
sleep 0.5
import -window root "$output/magscan-about-box.png"
keys_to "About TALVEN AEROMAGNETICS SEARCH" key Return

# The prompt waits in the text window for the volume.
sleep 1
keys_to "TALVEN AEROMAGNETICS SEARCH" type --delay 100 "03"
keys_to "TALVEN AEROMAGNETICS SEARCH" key Return

keys_to "SAY NO UNLESS YOU ARE DEVELOPING AREA FILES!" key n

window_named "aro001" >/dev/null
sleep 0.5
import -window root "$output/magscan-window.png"
keys_to "aro001" key Return

expect_clean_end "the final box" "$work/stderr"

# Shown, not written: a run with its window writes nothing on its standard streams.
[ -s "$work/stdout" ] && fail "the window run wrote to standard output: $(head -c 300 "$work/stdout")"
for file in DEV01/DEV01.lsl DEV01/DEV01.lss DEV01/SEARCH.FIN DEV01.mgn; do
    [ -f "work/$file" ] || fail "no $file"
    grep -q $'\r$' "work/$file" || fail "$file does not end its lines in CR LF"
    diff <(tr -d '\r' <"work/$file") "$expected/$(basename "$file")" >"$work/diff" ||
        fail "$file differs from the expected file: $(cat "$work/diff")"
done
echo "magscan window test passed; screenshots in $output"
