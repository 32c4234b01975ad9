#!/usr/bin/env bash
# Configures and builds the project: every target, or only the targets named as arguments
# (scripts/build.sh magscan inventory_builder). BUILD_DIR picks the folder (default build); SANITIZE=1
# builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-tools.sh
build_dir=${BUILD_DIR:-build}
sanitize=OFF
[ "${SANITIZE:-0}" = 1 ] && sanitize=ON
options=(-DCMAKE_BUILD_TYPE=Release -DTALVEN_SANITIZE="$sanitize")
# A compiler cache, when the machine has one, makes rebuilds after small changes quick.
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Ninja starts compiling sooner and shows one progress line per step. A folder configured before
# keeps the generator it was made with.
if [ ! -f "$build_dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  options+=(-G Ninja)
fi
cmake -S . -B "$build_dir" "${options[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}"
