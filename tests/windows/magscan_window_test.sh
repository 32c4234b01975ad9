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

# A display of its own: the Wine windows appear there and nowhere else.
if [ -z "${TALVEN_WINDOW_TEST_DISPLAY:-}" ]; then
    exec env TALVEN_WINDOW_TEST_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x960x24" "$0" "$@"
fi

data=$root/tests/data/search
expected=$data/expected/DEV01
work=$(mktemp -d "${TMPDIR:-/tmp}/talven-window-test.XXXXXX")
run_pid=
finish() {
    if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
        kill "$run_pid" 2>/dev/null || true
        wait "$run_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "FAIL: $*" >&2
    import -window root "$output/magscan-failure.png" 2>/dev/null || true
    exit 1
}

# The id of the visible window whose title is exactly $1, waiting up to 60 seconds for it.
window_named() {
    local title=$1 id
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "^$(printf '%s' "$title" | sed 's/[][\.*^$?+(){}|]/\\&/g')\$" 2>/dev/null |
            head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$run_pid" 2>/dev/null || fail "magscan ended before the window \"$title\" appeared"
        sleep 0.1
    done
    fail "no window \"$title\" within 60 seconds"
}

# Keys for the window in front: the Wine desktop has the keyboard and hands each key to the window
# Wine keeps in front (the box while one is open, else the text window). The window named $1 must
# be shown first.
keys_to() {
    window_named "$1" >/dev/null
    shift
    xdotool windowfocus --sync "$(window_named "talven - Wine desktop")"
    sleep 0.5
    xdotool "$@"
}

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

for _ in $(seq 300); do
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$run_pid" 2>/dev/null && fail "magscan did not end after the final box"
status=0
wait "$run_pid" || status=$?
run_pid=
[ "$status" -eq 0 ] || fail "magscan ended with status $status: $(cat "$work/stderr")"

# Shown, not written: a run with its window writes nothing on its standard streams.
[ -s "$work/stdout" ] && fail "the window run wrote to standard output: $(head -c 300 "$work/stdout")"
for file in DEV01/DEV01.lsl DEV01/DEV01.lss DEV01/SEARCH.FIN DEV01.mgn; do
    [ -f "work/$file" ] || fail "no $file"
    grep -q $'\r$' "work/$file" || fail "$file does not end its lines in CR LF"
    diff <(tr -d '\r' <"work/$file") "$expected/$(basename "$file")" >"$work/diff" ||
        fail "$file differs from the expected file: $(cat "$work/diff")"
done
echo "magscan window test passed; screenshots in $output"
