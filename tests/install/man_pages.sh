#!/usr/bin/env bash
# Every man page renders without a warning, and every installed program has its page in section 1.
#
#   man_pages.sh "PROGRAM;PROGRAM;..." PAGE...
set -euo pipefail
IFS=';' read -r -a programs <<<"$1"
shift
failures=0
for page in "$@"; do
  if ! warnings=$(groff -t -man -ww -z -Tutf8 "$page" 2>&1) || [ -n "$warnings" ]; then
    echo "FAIL: $(basename "$page") does not render cleanly:"
    echo "$warnings"
    failures=$((failures + 1))
  fi
done
for program in "${programs[@]}"; do
  found=no
  for page in "$@"; do
    [ "$(basename "$page")" = "$program.1" ] && found=yes
  done
  if [ $found = no ]; then
    echo "FAIL: $program has no man page (add man/$program.1.scd)"
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "$# man pages render cleanly"
