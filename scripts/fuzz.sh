#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour sanitizers)
# into build-fuzz/ (or $VTX_FUZZ_BUILD_DIR) and runs each for the given seconds (default 60),
# starting from its seed corpus in fuzz/corpus/<target>/. New inputs the fuzzer finds go to
# build-fuzz/corpus/<target>/; an input that breaks a target is kept as
# build-fuzz/findings/<target>-crash-... and the script ends non-zero.
#
#   scripts/fuzz.sh [seconds] [-j parallel runs] [target...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VTX_FUZZ_BUILD_DIR:-$root/build-fuzz}

seconds=60
jobs=1
chosen=()
while [ $# -gt 0 ]; do
    case $1 in
        -j) jobs=$2; shift 2 ;;
        [0-9]*) seconds=$1; shift ;;
        *) chosen+=("$1"); shift ;;
    esac
done

"$root/scripts/install-deps.sh"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DVTX_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
cmake --build "$build" --target fuzz_targets --parallel "${VTX_JOBS:-$(nproc)}"

[ ${#chosen[@]} -gt 0 ] || mapfile -t chosen < "$build/fuzz/targets.txt"
# Handing freed memory back to the system stalls for seconds on a loaded machine, which the
# fuzzer would report as a hang of the target.
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_release_to_os_interval_ms=-1}
mkdir -p "$build/findings" "$build/logs"

run_target() {
    local target=$1 log="$build/logs/$1.log"
    mkdir -p "$build/corpus/$target"
    if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" "$build/corpus/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
        echo "$target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs in ${seconds} s, no finding"
    else
        echo "$target: FINDING, see $log and $build/findings/"
        tail -n 30 "$log" >&2
        return 1
    fi
}

status=0
running=0
for target in "${chosen[@]}"; do
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || status=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || status=1
    running=$((running - 1))
done
exit "$status"
