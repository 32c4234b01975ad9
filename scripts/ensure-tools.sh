#!/usr/bin/env bash
# Installs the Debian packages the build needs, and any named as arguments, only those that are
# missing.
set -euo pipefail
# ninja-build: the faster build; scdoc: the man pages; groff-base: their check in the tests;
# dpkg-dev: the Debian package's library dependencies (dpkg-shlibdeps); liblzma and zlib: compressed
# track files; SQLite (and its shell for the tests): the record store of imported tracks; GDAL/OGR
# (and its command-line tools for the tests): GIS files; cairo (found through pkg-config, with
# fontconfig, whose caches the map tool frees): maps; GeographicLib: track lengths on the ellipsoid;
# Google Benchmark: the micro-benchmarks; cpp-httplib and nlohmann-json: talven serve's HTTP server
# and JSON; chromium: its page's browser test; lintian: the Debian package's check. Node.js and npm
# (the page's bundler and the browser test's driver) come from Debian only when the machine has no
# node and npm of its own.
packages=(cmake g++ make ninja-build libgtest-dev scdoc groff-base dpkg-dev liblzma-dev zlib1g-dev libsqlite3-dev sqlite3
          libgdal-dev gdal-bin libcairo2-dev libfontconfig-dev pkg-config libgeographiclib-dev libbenchmark-dev
          libcpp-httplib-dev nlohmann-json3-dev chromium lintian "$@")
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
