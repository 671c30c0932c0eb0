#!/usr/bin/env bash
# Installs the build into a private prefix and checks that every program of the system lies in
# the one program folder there, with the table scripts and language files it ships, and that the
# installed Dbmint creates a SQLite planning database from the script beside it.
# Arguments: the build folder, the install's program folder (relative to the prefix).
set -euo pipefail
build=$1
bindir=$2
work=$(mktemp -d /tmp/vtx-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; echo "FAILED: cmake --install" >&2; exit 1; }
programs=$work/prefix/$bindir

for program in Vuvidovur VTXServer21 VTXDbSync Dbmint TXAEngine TXAWizard VelmClient erpdemo; do
    [ -x "$programs/$program" ] || fail "$program is not installed in $programs"
done
for shipped in sql/sqlite.sql sql/postgresql.sql lang/resVTX30.strings lang/hlpVTX20.html; do
    [ -f "$programs/$shipped" ] || fail "$shipped is not installed beside the programs"
done
for tool in tablescripts VuvidovurChartRender; do
    [ ! -e "$programs/$tool" ] || fail "the developer tool $tool is installed"
done
extra=$(find "$work/prefix" -type f -path '*standin*' -o -type f -name 'test_*' | head -n 3)
[ -z "$extra" ] || fail "test programs are installed: $extra"

# The installed Dbmint, run from elsewhere, takes sqlite.sql from the sql folder beside itself.
# Its data source goes into private odbc.ini files.
home=$work/home
mkdir -p "$home/data"
cp /etc/odbcinst.ini "$home/" 2>/dev/null || true
if (cd "$work" && HOME=$home ODBCINI=$home/odbc.ini ODBCSYSINI=$home XDG_CONFIG_HOME=$home/config \
        "$programs/Dbmint" "$home/data,,,planning.db,sqlite.sql,VTXInstalled" >"$work/dbmint.log" 2>&1); then
    tables=$(sqlite3 "$home/data/planning.db" "SELECT COUNT(*) FROM sqlite_master WHERE name = 'tstables'")
    [ "$tables" = 1 ] || fail "the installed Dbmint made no planning tables"
else
    cat "$work/dbmint.log" >&2
    fail "the installed Dbmint failed with the table script beside it"
fi

[ "$failures" -eq 0 ] && echo "The installation holds every program in $bindir with what it ships."
exit $((failures > 0))
