#!/usr/bin/env bash
# scripts/run-on-wine.sh keeps a run out of the host user's home: Wine makes the user folders of
# its prefix links into that home. Here the template's user folders lead into a stand-in home with
# planted files; a machine with files in its user folders is laid in, and Wine's own cmd.exe
# deletes everything in the user folders. The planted files stay, nothing of the machine reaches
# the stand-in home, and the machine folder gets the deletions back; a run without a machine does
# not see the home either, and drive Z: shows no more of the host than the folders a run is given.
#
#   run_on_wine_confined_test.sh WINE_MACHINE_TOOL
set -euo pipefail
[ $# = 1 ] || { echo "usage: $0 WINE_MACHINE_TOOL" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
TALVEN_WINE_MACHINE_TOOL=$(realpath "$1")
export TALVEN_WINE_MACHINE_TOOL
cmd=
for candidate in /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/cmd.exe /usr/lib/wine/x86_64-windows/cmd.exe; do
  [ -f "$candidate" ] && cmd=$candidate && break
done
[ -n "$cmd" ] || { echo "FAIL: no cmd.exe of Wine"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The template, made once as every run makes it, then copied with its user folders leading into a
# stand-in home, as Wine makes them for the login's home.
template=${TALVEN_WINE_TEMPLATE:-${XDG_CACHE_HOME:-$HOME/.cache}/talven/wine-template}
TALVEN_WINE_TEMPLATE=$template "$root/scripts/run-on-wine.sh" "$cmd" /c exit 0 >/dev/null
cp -al "$template" "$work/template"
login=$(id -un)
home=$work/home
mkdir -p "$home/Documents"
echo planted >"$home/planted.txt"
echo planted >"$home/Documents/planted.txt"
links=0
for name in Desktop Documents Downloads Music Pictures Videos; do
  link=$work/template/drive_c/users/$login/$name
  if [ -L "$link" ] || [ ! -e "$link" ]; then
    rm -f "$link"
    ln -s "$home" "$link"
    links=$((links + 1))
  fi
done
[ "$links" -gt 0 ] || fail "the template has none of Wine's user folders as links"

# A machine with a file in each user folder it has, and a settings folder on the host's root.
machine=$work/machine
mkdir -p "$machine/C/users/$login/Documents" "$machine/C/users/$login/Desktop"
echo machine >"$machine/C/users/$login/Documents/from-machine.txt"
echo machine >"$machine/C/users/$login/Desktop/from-machine.txt"

script=$work/run.cmd
printf '%s\r\n' '@echo off' "del /s /q C:\\users\\$login\\*" >"$script"
(cd "$work" && TALVEN_WINE_TEMPLATE=$work/template timeout 300 "$root/scripts/run-on-wine.sh" "$machine" "$cmd" /c \
  "Z:${script//\//\\}" >/dev/null 2>"$work/errors") || fail "the run failed: $(cat "$work/errors")"

[ "$(cat "$home/planted.txt" 2>/dev/null)" = planted ] || fail "the planted file of the home is gone"
[ "$(cat "$home/Documents/planted.txt" 2>/dev/null)" = planted ] || fail "the planted file of Documents is gone"
[ -z "$(find "$home" -name 'from-machine.txt')" ] || fail "the machine's files reached the home"
# The run ran: what it deleted on drive C is written back into the machine.
[ ! -e "$machine/C/users/$login/Documents/from-machine.txt" ] || fail "the deletion did not reach the machine"
[ -z "$(cd "$work" && TALVEN_WINE_TEMPLATE=$work/template timeout 300 "$root/scripts/run-on-wine.sh" "$cmd" /c \
  "if exist C:\\users\\$login\\Documents\\planted.txt echo linked" | tr -d '\r')" ] ||
  fail "without a machine, Documents still leads into the home"
# Drive Z: shows only the folders the run is given, not the host's root.
[ -z "$(cd "$work" && TALVEN_WINE_TEMPLATE=$work/template timeout 300 "$root/scripts/run-on-wine.sh" "$cmd" /c \
  "if exist Z:\\etc\\nul echo host-root" | tr -d '\r')" ] || fail "drive Z: still shows the host's root folder"
((failures == 0)) || exit 1
echo "run-on-wine.sh keeps the runs out of the host user's home"
