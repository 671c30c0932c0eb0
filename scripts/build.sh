#!/usr/bin/env bash
# Configures and builds everything into build/ (or $VTX_BUILD_DIR), with $VTX_JOBS jobs (default: all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VTX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${VTX_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" --parallel "${VTX_JOBS:-$(nproc)}"
