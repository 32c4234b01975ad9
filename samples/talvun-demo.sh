#!/usr/bin/env bash
# Builds an emulated Windows machine holding an installation of an older TALVEN release and runs
# the uninstaller on it: the settings file and the old registry settings tree, Start-menu
# shortcuts, program and coastline files on the fixed drive C:, inventories on a network share,
# a copy of the distribution medium and the medium itself in a CD/DVD drive.
#
#   samples/talvun-demo.sh [OUTPUT_FOLDER]      (default: demo-out/talvun)
#
# The machine is made in OUTPUT_FOLDER/machine (replaced when an earlier demonstration made it).
# TALVEN_ANSWERS may replace the user's actions (default: press Uninstall, answer Yes to the
# network question). BUILD_DIR picks the build folder (default build).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-build}
case $build_dir in /*) ;; *) build_dir="$repo/$build_dir" ;; esac
talvun="$build_dir/bin/talvun"
out=${1:-$repo/demo-out/talvun}
answers=${TALVEN_ANSWERS:-UNINSTALL,YES}

if [ ! -x "$talvun" ]; then
  echo "== building talvun"
  BUILD_DIR="$build_dir" "$repo/scripts/build.sh" talvun
fi

mkdir -p "$out"
machine=$(cd "$out" && pwd)/machine
marker="$machine/.talvun-demo"
if [ -e "$machine" ]; then
  if [ ! -e "$marker" ]; then
    echo "$machine exists and was not made by this demonstration; choose another output folder" >&2
    exit 1
  fi
  chmod -R u+w "$machine"
  rm -rf -- "$machine"
fi
mkdir -p "$machine"
touch "$marker"

# put WINDOWS-PATH [CONTENT]: a file on the machine ("C:\a\b" or "\\server\share\x").
native() {
  local path=$1
  case $path in
    \\\\*) path="UNC/${path#\\\\}" ;;
    ?:*) path="${path:0:1}/${path:3}" ;;
  esac
  printf '%s/%s' "$machine" "${path//\\//}"
}
put() {
  local file
  file=$(native "$1")
  mkdir -p "$(dirname "$file")"
  printf '%s' "${2:-$1}" > "$file"
}

user_group='C:\Documents and Settings\ann\Start Menu\Programs\TALVEN'
all_users_programs='C:\Documents and Settings\All Users\Start Menu\Programs'

cat > "$machine/machine.ini" <<'INI'
[Machine]
WindowsFolder=C:\WINDOWS\
UserName=ann
Platform=NT
Version=5.1
[Drives]
C=fixed
D=cdrom
INI

# The settings file of a machine-wide installation; the old release kept the rest in the registry.
put 'C:\WINDOWS\talven_.ini' $'[General]\r\nVERSION=2.0\r\n[Path]\r\nHYDCST=C:\\CDCOPY\\TLVN\\\r\n'
put 'C:\WINDOWS\win.ini' $'[windows]\r\n'

# Program folder: current and obsolete program files, help, and the user's own search files.
for name in Talven.exe GridConv.exe talven.dll talven.ico README.TXT grids.bin \
            SHOREX.HLP SHOREX.CNT SHOREX.GID Talven.Dep ST5UNST.LOG 'help\talven.hlp' \
            'Search\lakes.cri' 'Search\lakes.mgn' 'Search\lakes.lsl' 'Search\lakes.lss'; do
  put "C:\\TALVEN\\$name"
done
chmod a-w "$(native 'C:\TALVEN\Talven.exe')"
# Coastlines: current and obsolete files, and a note of the user's.
for name in world.b00 lakes.b00 KA05.CS4 PQR3.CS8 my-notes.txt; do put "C:\\TALVEN\\COAST\\$name"; done
# Ship-track inventory on a network share, with survey data files of the user's.
for name in trkven.inv trkven.cod trkven01.are trkven.arf cruise12.a77; do
  put "\\\\fileserver\\talven\\DATA\\$name"
done
# A copy of the distribution medium, used in place for the hydrographic inventory.
put 'C:\CDCOPY\cdrven.vol'
put 'C:\CDCOPY\TLVN\hydcst.inv'
put 'C:\CDCOPY\TLVN\hydcst.cod'
# The medium itself in the CD/DVD drive.
put 'D:\cdrven.vol'
put 'D:\STARTCEM.HTM'
# The old release's shortcuts in the user's own program group.
for name in TALVEN.lnk 'Grid Convertor.lnk' 'Choose Help-Browser.lnk'; do put "$user_group\\$name" 'old shortcut'; done
mkdir -p "$(native "$all_users_programs")"

old='HKEY_CURRENT_USER\Software\VB and VBA Program Settings\TALVEN'
entries='HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
cat > "$machine/registry.reg" <<REG
Windows Registry Editor Version 5.00

[$old\\Path]
"SETUPCD"="D:\\\\"
"SOFTWARE"="C:\\\\TALVEN\\\\"
"COAST"="C:\\\\TALVEN\\\\COAST\\\\"
"TRKVEN"="\\\\\\\\fileserver\\\\talven\\\\DATA\\\\"
"GROUP"="C:\\\\Documents and Settings\\\\All Users\\\\Start Menu\\\\Programs\\\\TALVEN\\\\"

[$old\\Database]
"TRKVEN"="Ship Track Geophysics"
"HYDCST"="Coastal Hydrographic Surveys"

[$old\\GRDVEN01]

[$entries\\TALVEN]
"DisplayName"="TALVEN"

[$entries\\ST5UNST #1]
"ApplicationName"="TALVEN.EXE"

[$entries\\ST5UNST #2]
"ApplicationName"="Other.exe"

[HKEY_CLASSES_ROOT\\.g98]
@="g98file"

[HKEY_CLASSES_ROOT\\g98file]
@="TALVEN Grid Data"

[HKEY_CLASSES_ROOT\\.mgn]
@="mgnfile"

[HKEY_CLASSES_ROOT\\mgnfile]
@="TALVEN Search Results"

[HKEY_CLASSES_ROOT\\.cri]
@="OtherApp.Criteria"

[HKEY_CLASSES_ROOT\\crifile]
@="TALVEN Search Criteria"
REG

# The machine's files and folders (folders with a final "/"), and its registry keys with every
# level above them, each as a sorted list.
files() {
  (cd "$machine" && find . -mindepth 1 ! -name .talvun-demo ! -name registry.reg ! -name machine.ini \
     \( -type d -printf '%P/\n' -o -printf '%P\n' \) | LC_ALL=C sort)
}
keys() {
  sed -n 's/^\[\(.*\)\]$/\1/p' "$machine/registry.reg" |
    awk -F'\\' '{ key = $1; for (i = 2; i <= NF; i++) { print key; key = key "\\" $i } print key }' |
    LC_ALL=C sort -u
}

before_files=$(files)
before_keys=$(keys)

echo "== emulated machine: $machine"
echo "== running talvun with TALVEN_ANSWERS=$answers"
echo "-- list box and final caption (standard output):"
TALVEN_MACHINE="$machine" TALVEN_ANSWERS="$answers" "$talvun" </dev/null 2>"$out/talvun-stderr.txt" | sed 's/^/   /'
echo "-- dialogs (standard error):"
grep -v '^\[TALVEN Uninstall\]$' "$out/talvun-stderr.txt" | grep '^\[' | sed 's/^/   /' || echo "   (none)"

after_files=$(files)
after_keys=$(keys)
echo "== files and folders removed"
comm -23 <(echo "$before_files") <(echo "$after_files") | sed 's/^/   /'
echo "== files and folders created"
comm -13 <(echo "$before_files") <(echo "$after_files") | sed 's/^/   /'
echo "== files and folders left"
echo "$after_files" | sed 's/^/   /'
echo "== registry keys removed"
comm -23 <(echo "$before_keys") <(echo "$after_keys") | sed 's/^/   /'
echo "== registry keys created"
comm -13 <(echo "$before_keys") <(echo "$after_keys") | sed 's/^/   /'
echo "== registry keys left"
echo "$after_keys" | sed 's/^/   /'
