#!/usr/bin/env bash
# Configures and builds the project. BUILD_DIR picks the folder (default build); SANITIZE=1 builds
# with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-tools.sh
build_dir=${BUILD_DIR:-build}
sanitize=OFF
[ "${SANITIZE:-0}" = 1 ] && sanitize=ON
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTALVEN_SANITIZE="$sanitize" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
