#!/usr/bin/env bash
# Runs a Windows program under Wine in a fresh Wine prefix of its own, with the caller's
# environment (TALVEN_ANSWERS, TALVEN_RUN_DATE, ...), current folder and standard streams, and
# passes its exit status back:
#
#   scripts/run-on-wine.sh [MACHINE_FOLDER] PROGRAM.exe [ARGS...]
#
# Arguments are handed over as they are: give Windows paths, or paths relative to the current
# folder. The prefix is a copy of a template prefix made once (wineboot takes half a minute, a
# copy a fraction of a second) in TALVEN_WINE_TEMPLATE, by default ~/.cache/talven/wine-template.
# The copy and every Wine process in it are gone when the script ends. TALVEN_WINE_DESKTOP=WxH
# shows the program's windows on a Wine desktop of that size, with the title bars Wine draws
# itself (on a display without a window manager there would be none).
#
# When the first argument is a folder, it is an emulated Windows machine (the folder TALVEN_MACHINE
# names for the Linux build; docs/uninstaller.md): its drive C is copied into the prefix's C:, its
# other drives and network shares are linked in as Wine's drive letters and UNC shares, the drive
# kinds and the Windows version of machine.ini become Wine's settings, and registry.reg is
# imported into the registry's 32-bit view. After the run, what the program changed on drive C
# and in the registry is written back into the folder, so that a caller compares the machine
# before and after as on Linux. What machine.ini asks for and Wine cannot be told is named on
# standard error before the run. This form needs the Linux build's wine_machine helper
# (TALVEN_WINE_MACHINE_TOOL, by default build/bin/wine_machine, or $BUILD_DIR/bin/wine_machine).
#
# Nothing of the host is reachable but what the run is given. The user folders Wine links to the
# host user's home (Desktop, Documents, Downloads, Music, Pictures, Videos) are real folders of the
# prefix, and Wine's drive letters that lead to the host (drive Z: is its root folder) are removed.
# Drive Z: shows instead, at their host paths, only the program's folder, the current folder and,
# for each argument Z:\PATH, the folder PATH or, where PATH is not a folder, the folder holding it.
# The program is started in the current folder by run_in_folder.exe of the Windows build
# (TALVEN_WINE_LAUNCHER, by default beside the program or in $WINDOWS_BUILD_DIR/bin).
set -euo pipefail

usage() {
    echo "usage: $0 [MACHINE_FOLDER] PROGRAM.exe [ARGS...]" >&2
    exit 2
}

# TALVEN_WINE_TRACE=FILE appends a trace of every step of this script to FILE.
if [ -n "${TALVEN_WINE_TRACE:-}" ]; then
    exec 7>>"$TALVEN_WINE_TRACE"
    BASH_XTRACEFD=7
    set -x
fi

template=${TALVEN_WINE_TEMPLATE:-${XDG_CACHE_HOME:-$HOME/.cache}/talven/wine-template}
# No debug output, no prompts to install Mono or Gecko, no menu entries in the Linux desktop.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64

# Makes the template prefix once; several runs may ask for it at the same time.
ensure_template() {
    [ -f "$template/system.reg" ] && return
    mkdir -p "$(dirname "$template")"
    (
        flock 9
        [ -f "$template/system.reg" ] && exit 0
        local building="$template.building"
        rm -rf "$building"
        # wineboot reports its progress on the terminal; keep it out of the program's streams.
        if ! WINEPREFIX="$building" wineboot --init >"$template.log" 2>&1 ||
            ! WINEPREFIX="$building" wineserver -w >>"$template.log" 2>&1; then
            echo "$0: cannot make the Wine prefix $template (see $template.log)" >&2
            exit 1
        fi
        mv "$building" "$template"
    ) 9>"$template.lock"
}

# A copy of the template: Wine's own program files are shared by hard links (nothing writes them),
# every other file (registry, settings files, profiles) is copied.
copy_template() {
    local prefix=$1
    cp -al "$template/." "$prefix/"
    while IFS= read -r -d '' file; do
        cp --remove-destination -p "$template/${file#"$prefix"/}" "$file"
    done < <(find "$prefix" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.sys' -o -iname '*.drv' \
        -o -iname '*.nls' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' -o -iname '*.ax' \
        -o -iname '*.ds' -o -iname '*.com' -o -iname '*.msstyles' \) -print0)
}

machine=
if [ $# -ge 1 ] && [ -d "$1" ]; then
    machine=$(cd "$1" && pwd)
    shift
    root=$(cd "$(dirname "$0")/.." && pwd)
    machine_tool=${TALVEN_WINE_MACHINE_TOOL:-$root/${BUILD_DIR:-build}/bin/wine_machine}
    [ -x "$machine_tool" ] || { echo "$0: no $machine_tool: build the Linux build's wine_machine first" >&2; exit 2; }
fi
[ $# -ge 1 ] || usage
program=$1
shift
[ -f "$program" ] || { echo "$0: no such program: $program" >&2; exit 2; }
program=$(realpath "$program")
root=${root:-$(cd "$(dirname "$0")/.." && pwd)}
launcher=${TALVEN_WINE_LAUNCHER:-}
for candidate in "$(dirname "$program")/run_in_folder.exe" "$root/${WINDOWS_BUILD_DIR:-build-windows}/bin/run_in_folder.exe"; do
    [ -n "$launcher" ] || [ ! -f "$candidate" ] || launcher=$candidate
done
[ -n "$launcher" ] && [ -f "$launcher" ] || { echo "$0: no run_in_folder.exe: build the Windows build first" >&2; exit 2; }
launcher=$(realpath "$launcher")

ensure_template
prefix=$(mktemp -d "${TMPDIR:-/tmp}/talven-wine.XXXXXX")
# Wine finds a prefix's server by the device and inode of the prefix's folder, in a folder
# server-DEV-INODE of its own below the temporary folder. The server ends before the prefix goes,
# and its folder with it: a later prefix may get the same inode and must not meet a dying server.
cleanup() {
    WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" wineserver -w >/dev/null 2>&1 || true
    local server
    server=$(printf 'server-%x-%x' "$(stat -c %d "$prefix")" "$(stat -c %i "$prefix")")
    rm -rf "$prefix"
    for folder in /tmp/wine-*/"$server" "/tmp/.wine-$(id -u)/$server"; do
        if [ -d "$folder" ] && [ -O "$folder" ]; then rm -rf "$folder"; fi
    done
}
trap cleanup EXIT
trap 'exit 143' TERM INT
copy_template "$prefix"

# Every link of drive C that leads out of the prefix (Wine's user folders, which lead into the host
# user's home) becomes an empty folder of the prefix, so that nothing written or deleted there
# reaches the host.
confine_drive_c() {
    local link target
    while IFS= read -r -d '' link; do
        target=$(readlink -f "$link" || true)
        case $target in "$prefix"/*) continue ;; esac
        rm -f "$link"
        mkdir "$link"
    done < <(find "$prefix/drive_c" -type l -print0)
}
confine_drive_c

# Wine's drive letters and devices that lead to the host go; drive Z: becomes a folder of the
# prefix in which expose_folder shows single host folders at their own paths.
host_view=$prefix/host-view
confine_drives() {
    local link target
    for link in "$prefix"/dosdevices/*; do
        [ -L "$link" ] || continue
        target=$(readlink -f "$link" || true)
        case $target in "$prefix"/*) continue ;; esac
        rm -f "$link"
    done
    mkdir "$host_view"
    ln -s "$host_view" "$prefix/dosdevices/z:"
}
confine_drives

# Shows the host folder $1 on drive Z: at its own path, unless a folder holding it is shown already.
expose_folder() {
    local folder shown=$host_view
    folder=$(realpath "$1") || return 0
    [ -d "$folder" ] || return 0
    local part rest=${folder#/}
    while [ -n "$rest" ]; do
        part=${rest%%/*}
        [ "$part" = "$rest" ] && rest= || rest=${rest#*/}
        shown=$shown/$part
        if [ -L "$shown" ]; then return 0; fi
        if [ -z "$rest" ]; then
            [ -e "$shown" ] && rmdir "$shown" 2>/dev/null
            [ -e "$shown" ] || ln -s "$folder" "$shown"
            return 0
        fi
        mkdir -p "$shown"
    done
}

# What the run is given: the program, the launcher, the current folder and every Z:\ argument,
# shortest paths first so that a folder shown holds the folders below it.
exposed_folders() {
    local arg path
    dirname "$program"
    dirname "$launcher"
    pwd
    for arg in "$@"; do
        case $arg in [Zz]:\\*) ;; *) continue ;; esac
        path=${arg:2}
        path=${path//\\//}
        if [ -d "$path" ]; then echo "$path"; else dirname "$path"; fi
    done
}
while IFS= read -r folder; do
    expose_folder "$folder"
done < <(exposed_folders "$@" | awk '{ print length($0) "\t" $0 }' | sort -n | cut -f2-)

# A Linux path as Wine's drive Z: shows it.
windows_path() {
    local path=${1//\//\\}
    echo "Z:$path"
}

# Exports the registry key $1 into the file $2; a key that is not there gives no file. An export
# that fails while the key is there is tried again: a missing file would read as a deleted key.
export_key() {
    local attempt
    for attempt in 1 2 3; do
        WINEPREFIX="$prefix" wine reg export "$1" "$(windows_path "$2")" /reg:32 /y >/dev/null 2>&1 && return 0
        WINEPREFIX="$prefix" wine reg query "$1" /reg:32 >/dev/null 2>&1 || return 0
        rm -f "$2"
    done
    echo "$0: cannot export the registry key $1 (tried $attempt times)" >&2
    return 1
}

# Exports each registry key the machine holds (state/keys) into state/$1/.
export_keys() {
    local folder=$state/$1 number=0 key
    mkdir -p "$folder"
    while IFS= read -r key; do
        number=$((number + 1))
        export_key "$key" "$folder/$number.reg"
    done <"$state/keys"
}

# Lays the machine into the prefix and loads its registry; where the machine names drive kinds,
# Wine's processes end afterwards, so that the program's session reads them anew.
lay_machine() {
    "$machine_tool" lay "$machine" "$prefix" "$state"
    while IFS= read -r note; do
        echo "run-on-wine: Wine cannot honour this: $note" >&2
    done <"$state/unhonoured"
    WINEPREFIX="$prefix" wine reg import "$(windows_path "$state/wine.reg")" /reg:64 >/dev/null 2>&1
    WINEPREFIX="$prefix" wine reg import "$(windows_path "$state/machine.reg")" /reg:32 >/dev/null 2>&1
    export_keys before
    if [ -f "$state/restart" ]; then
        WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX="$prefix" wineserver -w >/dev/null 2>&1 || true
    fi
}

collect_machine() {
    export_keys after
    WINEPREFIX="$prefix" wineserver -w >/dev/null 2>&1 || true
    "$machine_tool" collect "$machine" "$prefix" "$state"
}

# The copy in drive_c of the machine's folder $1 on drive C; nothing when the folder is not one.
laid_folder() {
    local relative=${1#"$machine/C"}
    [ "$relative" != "$1" ] || return 0
    relative=${relative#/}
    [ -n "$relative" ] || { echo "$prefix/drive_c"; return; }
    awk -F '\t' -v folder="$relative" '$1 == "d" && $3 == folder { print ENVIRON["prefix"] "/drive_c/" $4 }' \
        "$state/laid"
}

# The run's folder as Windows sees it; Wine itself starts in the prefix's drive C, where it needs
# no view of the host.
folder=$(windows_path "$PWD")
if [ -n "$machine" ]; then
    state=$prefix/talven-machine
    mkdir -p "$state"
    expose_folder "$state"
    lay_machine
    # A run started in a folder of the machine's drive C starts in its copy, on C:.
    laid=$(prefix=$prefix laid_folder "$PWD")
    if [ -n "$laid" ]; then
        relative=${laid#"$prefix/drive_c"}
        folder=C:${relative//\//\\}
        [ "$folder" != C: ] || folder='C:\'
    fi
fi
cd "$prefix/drive_c"
[ "${folder: -1}" != '\\' ] || [ "${#folder}" -le 3 ] || folder=${folder%\\}

# Waited for in the background, so that a signal (a test's time limit) ends the run at once; the
# explicit redirection keeps the caller's standard input, which a background job would lose.
if [ -n "${TALVEN_WINE_DESKTOP:-}" ]; then
    WINEPREFIX="$prefix" wine explorer "/desktop=talven,$TALVEN_WINE_DESKTOP" "$(windows_path "$launcher")" "$folder" \
        "$(windows_path "$program")" "$@" <&0 &
else
    WINEPREFIX="$prefix" wine "$(windows_path "$launcher")" "$folder" "$(windows_path "$program")" "$@" <&0 &
fi
child=$!
trap 'kill "$child" 2>/dev/null; exit 143' TERM INT
status=0
wait "$child" || status=$?
if [ -n "$machine" ]; then
    collect_machine
fi
exit "$status"
