#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test (PostgreSQL included).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Tests build unoptimised into their own folder: that compiles about twice as fast as the
# optimised build of the demo and the benchmarks, and keeps assertions on.
export VTX_BUILD_DIR=${VTX_BUILD_DIR:-$root/build-test}
export VTX_BUILD_TYPE=${VTX_BUILD_TYPE:-Debug}
build=$VTX_BUILD_DIR

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

pgdir=$(mktemp -d /tmp/vtx-pg.XXXXXX)
trap '"$root/scripts/pg-cluster.sh" stop "$pgdir"' EXIT
eval "$("$root/scripts/pg-cluster.sh" start "$pgdir")"
export VTX_REQUIRE_POSTGRES=1

cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
