#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for SECONDS (default 60),
# two at a time at low priority, starting from the seed corpus and the format's dictionary. Any
# finding (crash, sanitizer report, hang, memory beyond the limit, failed check) fails the script;
# the input that caused it is kept in $BUILD_DIR/findings/. New inputs the runs find are kept in
# $BUILD_DIR/corpus/ for the next run. FUZZ_TARGETS="criteria_file inventory" runs only those.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build_dir=${BUILD_DIR:-build-fuzz}

scripts/ensure-tools.sh
if ! command -v clang++ >/dev/null; then
  echo "installing: clang"
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq clang
fi

options=(-DCMAKE_BUILD_TYPE=Release -DTALVEN_FUZZ=ON -DTALVEN_MAN_PAGES=OFF)
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The compiler is chosen when the folder is made: naming it again, in another spelling, would make
# CMake start the folder afresh and rebuild everything.
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  options+=(-DCMAKE_CXX_COMPILER=clang++)
  command -v ninja >/dev/null && options+=(-G Ninja)
fi
cmake -S . -B "$build_dir" "${options[@]}" >/dev/null
nice -n 19 cmake --build "$build_dir" -j2 --target fuzz_targets talvun

targets=(${FUZZ_TARGETS:-$(cd "$build_dir/fuzz" && ls fuzz_* | sed 's/^fuzz_//')})
findings="$build_dir/findings"
logs="$build_dir/fuzz-logs"
mkdir -p "$findings" "$logs"

# One target: its own corpus folder first (new inputs go there), then the seeds.
run_target() {
  local target=$1
  local corpus="$build_dir/corpus/$target"
  local seeds="tests/fuzz/corpus/$target"
  local dict="tests/fuzz/dict/$target.dict"
  # GDAL looks coordinate reference systems up in PROJ's database, which can take many seconds on
  # a busy machine under the sanitizers: its targets get longer per input. GEOS, which GDAL joins
  # polygons with, leaks a little on some inputs: leaks are not looked for there.
  local timeout=10 leaks=1
  [ "$target" = results_to_vector ] && timeout=60
  [ "$target" = vector_polygons ] && timeout=60 leaks=0
  local args=(-max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -malloc_limit_mb=1024
              -max_len=16384 -detect_leaks="$leaks" -print_final_stats=1 -artifact_prefix="$findings/$target-")
  [ -f "$dict" ] && args+=(-dict="$dict")
  mkdir -p "$corpus"
  # The outer limit ends a run whose own time limit cannot act (a library stuck in a lock while
  # libFuzzer reports a slow input).
  if timeout -k 10 $((seconds + 2 * timeout + 60)) nice -n 19 "$build_dir/fuzz/fuzz_$target" "${args[@]}" \
      "$corpus" "$seeds" >"$logs/$target.log" 2>&1; then
    echo "$target: $(grep -E '^stat::number_of_executed_units' "$logs/$target.log" | awk '{print $2}') runs," \
      "$(grep -E '^#[0-9]+.*(cov|DONE)' "$logs/$target.log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')"
  else
    echo "$target: FINDING (log: $logs/$target.log)"
    grep -E 'ERROR|fuzz check failed|SUMMARY|Test unit written' "$logs/$target.log" | head -20
    return 1
  fi
}

failed=0
pids=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
  # Two at a time: wait for the older of the two before starting a third.
  if ((${#pids[@]} == 2)); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[1]}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

# The uninstaller on mutated settings and registry files, with sentinels it must not touch.
SENTINEL_FINDINGS="$findings/talvun" nice -n 19 python3 tests/fuzz/talvun_sentinels.py "$build_dir/bin/talvun" \
  "${SENTINEL_ROUNDS:-200}" "$build_dir/corpus" || failed=1

if ((failed)); then
  echo "fuzzing: findings above; inputs in $findings/"
  exit 1
fi
echo "fuzzing: no findings"
