#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test (PostgreSQL included).
# Whatever ends the run (a failing test, Ctrl-C, a TERM from CI), the private
# PostgreSQL cluster is stopped and no test program or server it started is left behind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Tests build unoptimised into their own folder: that compiles about twice as fast as the
# optimised build of the demo and the benchmarks, and keeps assertions on.
export VTX_BUILD_DIR=${VTX_BUILD_DIR:-$root/build-test}
export VTX_BUILD_TYPE=${VTX_BUILD_TYPE:-Debug}
# What CI runs: warnings are errors here.
export VTX_WERROR=ON VTX_BUILD_TESTING=ON
build=$VTX_BUILD_DIR

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

pgdir=$(mktemp -d /tmp/vtx-pg.XXXXXX)
tests_session=

# ctest leads a session of its own; every test program and every server or child a
# test starts belongs to it.
tests_alive() { [ -n "$tests_session" ] && pgrep -s "$tests_session" >/dev/null; }

end_tests() {
    tests_alive || return 0
    pkill -TERM -s "$tests_session" || true
    for _ in $(seq 50); do
        tests_alive || return 0
        sleep 0.1
    done
    pkill -KILL -s "$tests_session" || true
}

clean_up() {
    end_tests
    "$root/scripts/pg-cluster.sh" stop "$pgdir"
}
trap clean_up EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# A cluster that cannot start ends the run: pg-cluster.sh has shown its log, a copy is kept.
if ! pg_exports=$("$root/scripts/pg-cluster.sh" start "$pgdir"); then
    rm -rf "$build/postgresql-logs"
    mkdir -p "$build/postgresql-logs"
    cp "$pgdir"/*.log "$build/postgresql-logs/" 2>/dev/null || true
    echo "The PostgreSQL test cluster did not start; its logs are kept in $build/postgresql-logs" >&2
    exit 1
fi
eval "$pg_exports"
export VTX_REQUIRE_POSTGRES=1

cd "$build"
# setsid execs ctest in place (a background job leads no group), so $! is the session id.
setsid ctest --output-on-failure --parallel "${VTX_JOBS:-$(nproc)}" "$@" &
tests_session=$!
status=0
wait "$tests_session" || status=$?

if tests_alive; then
    echo "Processes the tests left running (now ended):" >&2
    ps -o pid=,etime=,args= -s "$tests_session" >&2 || true
    end_tests
fi

# A full run also runs each fuzz target briefly from its seed corpus ($VTX_FUZZ_SECONDS, 0: not at all).
fuzz_seconds=${VTX_FUZZ_SECONDS:-5}
if [ $# -eq 0 ] && [ "$fuzz_seconds" -gt 0 ]; then
    "$root/scripts/fuzz.sh" "$fuzz_seconds" -j "${VTX_JOBS:-$(nproc)}" || status=1
fi
exit "$status"
