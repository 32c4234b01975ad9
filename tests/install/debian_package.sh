#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, unpacks it into a temporary root and runs
# magscan from there. lintian may report no error and no warning: a warning the package must live
# with would be overridden, with its reason, in the package (README.md, "Installing").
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

# lintian refuses to run as root unless told; its exit status is not its verdict, its tags are.
lintian_options=(--tag-display-limit 0 --display-info)
[ "$(id -u)" -ne 0 ] || lintian_options+=(--allow-root)
lintian "${lintian_options[@]}" "${packages[0]}" >"$root/lintian.log" 2>&1 || true
cat "$root/lintian.log"
if grep -Eq '^(E|W): ' "$root/lintian.log"; then
  fail "lintian reports errors or warnings: $(grep -Ec '^(E|W): ' "$root/lintian.log")"
fi
# lintian covers the maintainer's address, stripped programs, compressed man pages and the
# description's lines; it only mentions a missing home page, and accepts any copyright format.
dpkg-deb --field "${packages[0]}" Homepage | grep -q . || fail "the package names no home page"
head -1 "$root/installed/usr/share/doc/talven/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
zcat "$root/installed/usr/share/doc/talven/changelog.Debian.gz" | head -1 | grep -q "^talven ($version-1) " ||
  fail "the Debian changelog does not begin with this version"
usr=$root/installed/usr
shown=$("$usr/bin/magscan" --version) || fail "magscan --version exits with status $?"
[ "$shown" = "magscan (TALVEN) $version" ] || fail "magscan --version prints '$shown', not 'magscan (TALVEN) $version'"
for program in "${programs[@]}"; do
  [ -x "$usr/bin/$program" ] || fail "the package lacks bin/$program"
done
for file in share/man/man1/magscan.1.gz share/man/man5/magscan-criteria.5.gz share/doc/talven/README.md \
            share/doc/talven/LICENSE share/doc/talven/docs/criteria-file.md; do
  [ -f "$usr/$file" ] || fail "the package lacks $file"
done
((failures == 0)) || exit 1
echo "the package installs and magscan runs from it"
