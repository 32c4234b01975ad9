#!/usr/bin/env bash
# The examples of docs/ against the built programs: every input a page shows is accepted as shown,
# and every output it shows is what the programs write, byte for byte.
#
#   docs_examples.sh BIN_DIR DOCS_DIR
#
# An example is a fenced block whose info string names it after its language ("```text DOCS01.cri");
# the checks below find the blocks by page and name.
set -euo pipefail
bin=$(cd "$1" && pwd)
docs=$(cd "$2" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# example PAGE NAME: the lines of the block NAME of docs/PAGE.
example() {
  awk -v name="$2" '
    inside && /^```[ \t]*$/ { found = 1; exit }
    inside { print; next }
    /^```/ { split(substr($0, 4), words, " "); if (words[2] == name) inside = 1 }
    END { exit found ? 0 : 1 }' "$docs/$1" || {
    echo "FAIL: docs/$1 has no example $2" >&2
    return 1
  }
}

# take PAGE NAME FILE: writes the example to FILE (relative to the example folder).
take() {
  mkdir -p "$(dirname "$root/$3")"
  example "$1" "$2" >"$root/$3"
}

# same WHAT EXPECTED ACTUAL: compares two files; a difference is shown with its line ends ($).
same() {
  if ! cmp -s "$2" "$3"; then
    fail "$1 differs from the docs (- docs, + program):"
    diff -u "$2" "$3" | tail -n +3 | cat -A | head -40 || true
  fi
}

# shows PAGE NAME ACTUAL: the output file ACTUAL is the example NAME of docs/PAGE.
shows() {
  if example "$1" "$2" >"$root/expected"; then same "docs/$1 $2" "$root/expected" "$3"; else fail "docs/$1 $2"; fi
}

# search KEY [ANSWERS]: magscan aro001 KEY inv work in the example folder; the window lands in
# work/KEY.window, the message boxes in work/KEY.boxes.
search() {
  (cd "$root" && env -u TALVEN_MACHINE TALVEN_RUN_DATE=20260115 XDG_CONFIG_HOME="$root/config" \
    TALVEN_ANSWERS="${2:-}" "$bin/magscan" aro001 "$1" inv work </dev/null >"work/$1.window" 2>"work/$1.boxes")
}

# ended KEY: the search KEY ended normally.
ended() {
  local finish
  finish=$(cat "$root/work/$1/SEARCH.FIN" 2>/dev/null || echo "no finish file")
  [[ $finish == "END   "* ]] || fail "search $1 did not end normally: $finish"
}

mkdir -p "$root/inv" "$root/work"

# --- inventory-files.md: the example inventory, its codes file and its header record
take inventory-files.md surveys.txt surveys.txt
"$bin/inventory_builder" --date-sorted 20260101 "$root/surveys.txt" "$root/inv" aro001 >/dev/null
shows inventory-files.md aro001.cod "$root/inv/aro001.cod"
od -A n -t d4 -w20 -N 20 "$root/inv/aro001.inv" >"$root/header-record"
shows inventory-files.md header-record "$root/header-record"

# --- criteria-file.md: the two complete examples; what the first one writes is shown on the
# pages of its output files
take criteria-file.md DOCS01.cri work/DOCS01.cri
search DOCS01
ended DOCS01
shows results-file.md DOCS01.mgn "$root/work/DOCS01.mgn"
shows search-lists.md DOCS01.lsl "$root/work/DOCS01/DOCS01.lsl"
shows search-lists.md DOCS01.lss "$root/work/DOCS01/DOCS01.lss"
shows finish-file.md SEARCH.FIN "$root/work/DOCS01/SEARCH.FIN"

take criteria-file.md DOCS02.cri work/DOCS02.cri
search DOCS02
ended DOCS02
# It keeps one survey of DOCS01: the North Sea survey added in the 1990s.
[ "$(cut -c1-8 "$root/work/DOCS02.mgn" | sed -n '2,3p' | tr '\n' ' ')" = "NS010001 99999999 " ] ||
  fail "DOCS02 should select NS010001 alone: $(cat "$root/work/DOCS02.mgn")"

# --- criteria-file.md: each group's example, with " END" added, is accepted and writes the report
# lines shown after it (none for KEY)
for group in KEY TITL DATA SUBS TYPE SOUR PROJ PLAT KELD SURV YEAR POLY POLY2 PARA DATE; do
  { example criteria-file.md "group-$group" && echo " END"; } >"$root/work/SRCH01.cri" || {
    fail "docs/criteria-file.md has no example of the $group group"
    continue
  }
  search SRCH01
  ended SRCH01
  # The report is what the list holds before the END group's empty line and asterisks.
  awk '$0 == "  *****************************************" { exit } { print }' "$root/work/SRCH01/SRCH01.lss" |
    sed '$d' >"$root/report"
  if grep -q "^\`\`\`text report-$group\$" "$docs/criteria-file.md"; then
    shows criteria-file.md "report-$group" "$root/report"
  else
    same "report of the $group group (docs/criteria-file.md shows none)" /dev/null "$root/report"
  fi
done

# --- error messages: each case gives the message and caption that the docs list
# stops PAGE KEY MESSAGE CAPTION: the search KEY ended with MESSAGE, shown in a box with CAPTION
# (none for "-"), and docs/PAGE lists both.
stops() {
  local finish
  finish=$(cat "$root/work/$2/SEARCH.FIN" 2>/dev/null || echo "no finish file")
  [ "$finish" = "ERROR $3" ] || fail "expected 'ERROR $3', the finish file holds '$finish'"
  grep -qF "\`$3\`" "$docs/$1" || fail "docs/$1 does not list the message '$3'"
  if [ "$4" != - ]; then
    grep -qxF "[$4] $3" "$root/work/$2.boxes" || fail "no box '[$4] $3' in: $(cat "$root/work/$2.boxes")"
    grep -qF "\`$4\`" "$docs/$1" || fail "docs/$1 does not list the caption '$4'"
  fi
}
# refused CRITERIA MESSAGE CAPTION: the search SRCH01 with these criteria (printf format; none when
# empty) stops as docs/criteria-file.md says.
refused() {
  rm -f "$root/work/SRCH01.cri"
  # shellcheck disable=SC2059
  [ -z "$1" ] || printf "$1" >"$root/work/SRCH01.cri"
  search SRCH01
  stops criteria-file.md SRCH01 "$2" "$3"
}
# lines FORMAT N: FORMAT (printf, one %d for 1..N) N times.
lines() {
  local i
  # shellcheck disable=SC2059
  for i in $(seq "$2"); do printf -- "$1" "$i"; done
}
redo='RE-DO CRITERIA SELECTION!'
at='ERROR in criteria file work/SRCH01.cri line'
refused '' 'Sorry, Cannot find criteria file:work/SRCH01.cri' 'WIERD ERROR!'
refused ' KEY\nSRCH02\n END\n' 'ERROR, Key Mismatch in .cri file' 'arg=SRCH01   .cri=SRCH02'
refused ' DATA\naro002 Another data base\n END\n' 'ERROR, DATABASE Mismatch in .cri file' 'arg=aro001 .cri=aro002'
refused '+SUBS\nSRCH00\n END\n' 'ERROR, Unable to open previous Search subset file' "SUBDIRECTORIE'S MUST BE THE SAME!"
refused ' ERRO\n' 'ERROR IN CRITERIA SELECTION FILE' "$redo"
refused '+PLOY\n54 -2\n99 0\n99 0\n END\n' 'ERROR,  BAD CRITERIA GROUP IS PLOY' -
refused ' TITL\nNo end\n' 'ERROR, criteria file work/SRCH01.cri ends before its END group' "$redo"
refused '+YEAR\n19x5 1990\n END\n' "$at 2: columns 1-4 hold no number: '19x5'" "$redo"
refused '+POLY\n54.0 -2.0\n54.0 6.0E\n99 0\n99 0\n END\n' "$at 3: polygon value '6.0E' is no number" "$redo"
refused '+POLY\n95 0\n99 0\n99 0\n END\n' "$at 2: polygon latitude 95.000 lies beyond +-90" "$redo"
refused "+POLY\n$(lines '10 0.%d\n' 1000)99 0\n99 0\n END\n" "$at 1001: polygon 1 has more than 999 vertices" "$redo"
refused "+POLY\n-20 170\n-20 -170\n$(lines '-10 -170.%d\n' 98)99 0\n99 0\n END\n" \
  "$at 102: polygon 1 crosses the 180-degree meridian and has more than 99 vertices" "$redo"
refused '+PROJ\nbasin\nsea\nnorth\nfiji\nirish\n999999999999\n END\n' "$at 6: more than 4 project words" "$redo"
refused "+KELD\n$(lines 'NS01%04d\n' 301)99999999\n END\n" "$at 302: more than 300 identifiers in one list" "$redo"

# --- area-files.md: the area definition file, an AREAS run, and a search that uses its area file
take area-files.md areas.txt areas.txt
"$bin/area_builder" "$root/areas.txt" "$root/inv" aro001 >/dev/null
shows area-files.md aro001.arf "$root/inv/aro001.arf"
take area-files.md ARO00101.cri work/ARO00101.cri
search ARO00101 NO,YES
ended ARO00101
shows area-files.md ARO00101.are "$root/work/ARO00101.are"
mv "$root/work/ARO00101.are" "$root/inv/aro00101.are"
take area-files.md DEBUG1.cri work/DEBUG1.cri
search DEBUG1
ended DEBUG1
example area-files.md DEBUG1-window >"$root/expected"
[[ $(cat "$root/work/DEBUG1.window") == *"$(cat "$root/expected")"* ]] ||
  fail "the window of DEBUG1 does not show the lines of docs/area-files.md: $(cat "$root/work/DEBUG1.window")"
# area_refused KEY CRITERIA_LINES MESSAGE CAPTION: an AREAS run for KEY stops as docs/area-files.md
# says.
area_refused() {
  printf ' TITL\nMOTE Inquiry#area file\n%s END\n' "$2" >"$root/work/$1.cri"
  search "$1" NO,YES
  stops area-files.md "$1" "$3" "$4"
}
area_refused SRCH01 '' 'SORRY, Search Key(1-6) must match database!' 'RERUN THE SEARCH!'
area_refused ARO00104 '' 'ERROR!, cannot find .arf key:aro00104' 'WHAT-YOU-DOIN?'
area_refused ARO00101 $'+POLY\n54 -2\n61 -2\n61 6\n99 0\n99 0\n' 'Sorry, AREAS run can only use .ARF polygons!' \
  'RERUN THE SEARCH WITHOUT AREA-SELECTION!'
printf 'aro00103 Broken    3\n 50.000  -6.000\n 5x.000  10.000\n' >>"$root/inv/aro001.arf"
area_refused ARO00103 '' 'ERROR, unreadable area vertex in inv/aro001.arf line 13' 'WHAT-YOU-DOIN?'
mv "$root/inv/aro001.arf" "$root/inv/aro001.arf.away"
area_refused ARO00101 '' 'ERRRRORRRR!, cannot open .arf file!' 'WHAT-YOU-DOIN?'

# --- finish-file.md: the search without its criteria file
mkdir -p "$root/empty/work"
(cd "$root/empty" && env -u TALVEN_MACHINE XDG_CONFIG_HOME="$root/config" "$bin/magscan" aro001 DOCS01 inv work \
  </dev/null >/dev/null 2>&1)
shows finish-file.md SEARCH.FIN-error "$root/empty/work/DOCS01/SEARCH.FIN"

# --- the criteria man page shows the first example of docs/criteria-file.md
awk '/^# EXAMPLE/ { part = 1 } part && /^```/ { if (inside) exit; inside = 1; next } inside { print }' \
  "$docs/../man/magscan-criteria.5.scd" >"$root/man-example"
shows criteria-file.md DOCS01.cri "$root/man-example"

# --- magscan.md: the usage, shown without arguments and with --help, writes no finish file
example magscan.md magscan-help >"$root/expected"
for args in "" --help; do
  # shellcheck disable=SC2086
  (cd "$root/empty" && "$bin/magscan" $args </dev/null >"$root/usage" 2>"$root/usage-errors") ||
    fail "magscan $args exits with status $?"
  same "magscan $args" "$root/expected" "$root/usage"
  same "standard error of magscan $args" /dev/null "$root/usage-errors"
done
[ ! -e "$root/empty/SEARCH.FIN" ] || fail "magscan without arguments wrote a finish file"

# --- uninstaller.md: the example machine, and what talvun leaves of it
mkdir -p "$root/talvun"
for file in machine/machine.ini machine/C/WINDOWS/talven_.ini machine/registry.reg; do
  take uninstaller.md "$file" "talvun/$file"
done
example uninstaller.md machine-files >"$root/machine-files.sh"
(cd "$root/talvun" && bash -e "$root/machine-files.sh")
(cd "$root/talvun" && TALVEN_MACHINE="$root/talvun/machine" TALVEN_ANSWERS=UNINSTALL,EXIT "$bin/talvun" \
  </dev/null >"$root/talvun-output" 2>/dev/null)
shows uninstaller.md talvun-output "$root/talvun-output"
(cd "$root/talvun" && find machine -type f | LC_ALL=C sort) >"$root/talvun-left"
shows uninstaller.md talvun-left "$root/talvun-left"

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every example of docs/ holds"
