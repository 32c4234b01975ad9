#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and runs magscan from there.
#
#   debian_package.sh CPACK CPACK_CONFIG VERSION "PROGRAM;PROGRAM;..."
set -euo pipefail
cpack=$1
config=$2
version=$3
IFS=';' read -r -a programs <<<"$4"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

if ! "$cpack" -G DEB --config "$config" -B "$root/package" >"$root/cpack.log" 2>&1; then
  cat "$root/cpack.log"
  exit 1
fi
packages=("$root"/package/*.deb)
if [ ${#packages[@]} != 1 ] || [ ! -f "${packages[0]}" ]; then
  echo "FAIL: cpack made no single .deb"
  exit 1
fi
dpkg-deb --field "${packages[0]}" Package Version
dpkg -x "${packages[0]}" "$root/installed"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
usr=$root/installed/usr
shown=$("$usr/bin/magscan" --version) || fail "magscan --version exits with status $?"
[ "$shown" = "magscan $version" ] || fail "magscan --version prints '$shown', not 'magscan $version'"
for program in "${programs[@]}"; do
  [ -x "$usr/bin/$program" ] || fail "the package lacks bin/$program"
done
for file in share/man/man1/magscan.1 share/man/man5/magscan-criteria.5 share/doc/talven/README.md \
            share/doc/talven/LICENSE share/doc/talven/docs/criteria-file.md; do
  [ -f "$usr/$file" ] || fail "the package lacks $file"
done
((failures == 0)) || exit 1
echo "the package installs and magscan runs from it"
