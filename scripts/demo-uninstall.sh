#!/usr/bin/env bash
# The uninstaller demonstration: builds talvun (in BUILD_DIR, default build), makes an emulated
# machine with an old-release installation and runs talvun on it (see samples/talvun-demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build} scripts/build.sh talvun >/dev/null
exec samples/talvun-demo.sh "$@"
