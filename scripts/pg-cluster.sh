#!/usr/bin/env bash
# A private PostgreSQL cluster for tests: started in a folder of its own on a free loopback
# port as an unprivileged user, with the newest PostgreSQL installed.
#   pg-cluster.sh start DIR   prints the export lines for its connection; when the cluster
#                             cannot start, shows its log and ends with status 1
#   pg-cluster.sh stop DIR    stops the cluster and removes DIR
#   pg-cluster.sh halt DIR    stops the server at once, as a crash would, and keeps DIR
#   pg-cluster.sh resume DIR  starts the halted server again on its port
# The logs are DIR/initdb.log and DIR/server.log.
# Environment:
#   VTX_PG_BINDIR   the folder of initdb and pg_ctl (default: the newest /usr/lib/postgresql/*/bin)
#   VTX_PG_PORT     the port to listen on (default: a free port, tried up to three times)
set -euo pipefail

usage() {
    echo "usage: $0 start|stop|halt|resume DIR" >&2
    exit 2
}

[ $# -eq 2 ] || usage
cmd=$1 dir=$2

find_bindir() {
    if [ -n "${VTX_PG_BINDIR:-}" ]; then
        echo "$VTX_PG_BINDIR"
        return
    fi
    local newest
    newest=$(find /usr/lib/postgresql -mindepth 3 -maxdepth 3 -path '*/bin/initdb' 2>/dev/null | sort -V | tail -n 1)
    if [ -z "$newest" ]; then
        echo "No PostgreSQL server found under /usr/lib/postgresql (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
    dirname "$newest"
}

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# Shows a log of the cluster on standard error, then ends the script.
fail_with_log() {
    local what=$1 log=$2
    {
        echo "PostgreSQL test cluster: $what failed. Its log ($log):"
        sed 's/^/    /' "$log" 2>/dev/null || echo "    (no log was written)"
    } >&2
    exit 1
}

start_server() {
    local port=$1
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir -c fsync=off -c max_connections=200" \
        start >>"$dir/pg_ctl.log" 2>&1
}

case $cmd in
start)
    bindir=$(find_bindir)
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir"
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    printf '%s\n' "$password" > "$dir/pwfile"
    chmod 600 "$dir/pwfile"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir/pwfile"
    initdb_ok=true
    as_owner "$bindir/initdb" -D "$dir/data" -U vtx --pwfile="$dir/pwfile" -A scram-sha-256 \
        -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || initdb_ok=false
    rm -f "$dir/pwfile"
    $initdb_ok || fail_with_log "initdb ($bindir/initdb)" "$dir/initdb.log"

    attempts=3
    [ -n "${VTX_PG_PORT:-}" ] && attempts=1
    started=false
    for _ in $(seq "$attempts"); do
        port=${VTX_PG_PORT:-$(free_port)}
        if start_server "$port"; then
            started=true
            break
        fi
    done
    $started || fail_with_log "starting the server (last port tried: $port)" "$dir/server.log"
    echo "$port" > "$dir/port"
    echo "export VTX_TEST_PG_HOST=127.0.0.1"
    echo "export VTX_TEST_PG_PORT=$port"
    echo "export VTX_TEST_PG_USER=vtx"
    echo "export VTX_TEST_PG_PASSWORD=$password"
    ;;
halt)
    as_owner "$(find_bindir)/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1
    ;;
resume)
    bindir=$(find_bindir)
    start_server "$(cat "$dir/port")" || fail_with_log "starting the server again" "$dir/server.log"
    ;;
stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$(find_bindir)/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
*)
    usage
    ;;
esac
