#!/usr/bin/env bash
# The uninstaller demonstration: builds everything, makes an emulated machine with an old-release
# installation and runs talvun on it (see samples/talvun-demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
exec samples/talvun-demo.sh "$@"
