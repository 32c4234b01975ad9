#!/usr/bin/env bash
# Builds the Windows programs with the mingw-w64 cross compiler and tests them under Wine,
# installing whatever is missing first:
#   1. the Windows backend's own tests (the Windows build's ctest);
#   2. the end-to-end tests of the Linux build, driving the .exe files through
#      scripts/run-on-wine.sh against the same expected files (line ends and separators aside):
#      magscan's searches and errors, and the uninstaller's scenarios, each machine laid into a
#      fresh Wine prefix and written back for the comparison;
#   3. the confinement of scripts/run-on-wine.sh: no run reaches the host user's home;
#   4. the window tests: magscan's window and boxes, and talvun's window and closing question,
#      worked with keystrokes on a virtual display, with screenshots in
#      $WINDOWS_BUILD_DIR/test-output/.
# BUILD_DIR (default build) is the Linux build, WINDOWS_BUILD_DIR (default build-windows) the
# Windows one; the template Wine prefix is made once in $WINDOWS_BUILD_DIR/wine-template.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/ensure-tools.sh g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine wine64 xvfb xdotool imagemagick

build_dir=${BUILD_DIR:-build}
windows_dir=${WINDOWS_BUILD_DIR:-build-windows}
export TALVEN_WINE_TEMPLATE=${TALVEN_WINE_TEMPLATE:-$root/$windows_dir/wine-template}
# The helper that lays an emulated machine into a prefix and back, from the Linux build.
export TALVEN_WINE_MACHINE_TOOL=$root/$build_dir/bin/wine_machine

stage() {
    echo "== $1 (at ${SECONDS}s)"
}

stage "Linux build (end-to-end tests and inventory builder)"
BUILD_DIR=$build_dir scripts/build.sh

stage "Windows build"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$windows_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    "${launcher[@]}" >/dev/null
cmake --build "$windows_dir" -j"$(nproc)"

stage "Windows backend tests under Wine"
# The window tests need a display: a virtual one of their own.
xvfb-run -a -s "-screen 0 1280x960x24" ctest --test-dir "$windows_dir" --output-on-failure

stage "End-to-end tests against the Windows programs under Wine"
TALVEN_E2E_WRAPPER="$root/scripts/run-on-wine.sh" TALVEN_E2E_WINDOWS_BIN="$root/$windows_dir/bin" \
    ctest --test-dir "$build_dir" -L e2e --output-on-failure -j2

stage "The Wine runner keeps runs out of the host user's home"
tests/windows/run_on_wine_confined_test.sh "$TALVEN_WINE_MACHINE_TOOL"

stage "Window tests on a virtual display"
tests/windows/magscan_window_test.sh "$root/$windows_dir/bin/magscan.exe" "$root/$build_dir/bin" \
    "$root/$windows_dir/test-output"
tests/windows/talvun_window_test.sh "$root/$windows_dir/bin/talvun.exe" "$root/$windows_dir/test-output"

stage "Windows tests passed"
