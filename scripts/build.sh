#!/usr/bin/env bash
# Configures and builds into build/ (or $VTX_BUILD_DIR), with $VTX_JOBS jobs (default: all cores): the
# targets named as arguments, or everything.
# VTX_WERROR=ON makes compiler warnings errors (the test command turns it on); VTX_BUILD_TESTING=OFF
# leaves the tests out. The configure output is kept in <build folder>/configure.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VTX_BUILD_DIR:-$root/build}
mkdir -p "$build"
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${VTX_BUILD_TYPE:-RelWithDebInfo}" \
    -DVTX_WERROR="${VTX_WERROR:-OFF}" -DBUILD_TESTING="${VTX_BUILD_TESTING:-ON}" >"$build/configure.log" 2>&1; then
    tail -n 30 "$build/configure.log" >&2
    echo "Configuring failed; the whole output is in $build/configure.log" >&2
    exit 1
fi
cmake --build "$build" --parallel "${VTX_JOBS:-$(nproc)}" ${1:+--target "$@"}
