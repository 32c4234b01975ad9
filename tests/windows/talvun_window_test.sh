#!/usr/bin/env bash
# Works the Windows talvun's main window and its closing question on a virtual X display, as a
# user would, on a small emulated machine laid into Wine by scripts/run-on-wine.sh: "Exit
# Uninstall" asks whether to exit, answered No; "Uninstall" (the default button) removes the
# installation; the keyboard is then on "Exit Uninstall", whose Return closes the window without
# asking. The machine must then have
# lost the installed files, the settings file and the uninstall entry, and kept the user's own
# file. Screenshots of the window and the question are saved in OUTPUT_FOLDER.
#
#   tests/windows/talvun_window_test.sh TALVUN_EXE OUTPUT_FOLDER
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 TALVUN_EXE OUTPUT_FOLDER" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
talvun=$(realpath "$1")
mkdir -p "$2"
output=$(realpath "$2")

program_name=talvun
# shellcheck source=tests/windows/window_test_lib.sh
. "$root/tests/windows/window_test_lib.sh"
on_own_display "$@"

make_work_folder

# The machine: a current installation with one coastline file, and a file of the user's own.
machine=$work/machine
mkdir -p "$machine/C/WINDOWS" "$machine/C/TALVEN/COAST"
printf '[General]\r\nVERSION=4.1\r\n[Path]\r\nSOFTWARE=C:\\TALVEN\\\r\nCOAST=C:\\TALVEN\\COAST\\\r\n' \
    >"$machine/C/WINDOWS/talven_.ini"
printf '[Database]\r\nGRDILB=Inland Lakes\r\n' >>"$machine/C/WINDOWS/talven_.ini"
echo x >"$machine/C/TALVEN/COAST/world.b00"
echo mine >"$machine/C/TALVEN/COAST/notes.doc"
printf 'Windows Registry Editor Version 5.00\n\n[%s]\n"DisplayName"="TALVEN"\n' \
    'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\TALVEN' >"$machine/registry.reg"

cd "$work"
# On a Wine desktop of its own, which draws the windows' title bars.
env -u TALVEN_ANSWERS TALVEN_WINE_DESKTOP=1280x960 "$root/scripts/run-on-wine.sh" "$machine" "$talvun" \
    </dev/null >"$work/stdout" 2>"$work/stderr" &
run_pid=$!

window_named "TALVEN Uninstall" >/dev/null
sleep 1
import -window root "$output/talvun-window.png"

# Before a completed run, leaving asks first; No keeps the window.
keys_to "TALVEN Uninstall" key alt+x
window_named "Confirm" >/dev/null
sleep 0.5
import -window root "$output/talvun-exit-question.png"
keys_to "Confirm" key n
sleep 1
window_named "TALVEN Uninstall" >/dev/null

# Uninstall is the default button.
keys_to "TALVEN Uninstall" key Return
sleep 3
import -window root "$output/talvun-window-after-run.png"

# After a completed run the keyboard is on "Exit Uninstall" (Uninstall is disabled): Return
# presses it, and the window closes without asking.
keys_to "TALVEN Uninstall" key Return
expect_clean_end "Exit Uninstall" "$work/stderr"

# Shown, not written: a run with its window writes nothing on its standard streams.
[ -s "$work/stdout" ] && fail "the window run wrote to standard output: $(head -c 300 "$work/stdout")"
[ -e "$machine/C/TALVEN/COAST/world.b00" ] && fail "the installed coastline file is still there"
[ -e "$machine/C/WINDOWS/talven_.ini" ] && fail "the settings file is still there"
[ "$(cat "$machine/C/TALVEN/COAST/notes.doc")" = mine ] || fail "the user's own file was changed or removed"
grep -q 'Uninstall\\TALVEN\]' "$machine/registry.reg" && fail "the uninstall entry is still in the registry"
echo "talvun window test passed; screenshots in $output"
