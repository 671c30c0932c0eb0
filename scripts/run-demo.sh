#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs the system on its embedded SQLite default
# with demo data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

build=${VTX_BUILD_DIR:-$root/build}
demo_dir=${XDG_DATA_HOME:-$HOME/.local/share}/vtx/demo
database=$demo_dir/planning.db
erp_store=$demo_dir/erp.db
dsn=VTXDemo
demo_company=500

# A new planning database from the table script, every run.
mkdir -p "$demo_dir"
rm -f "$database" "$database-wal" "$database-shm"
sqlite3 -bail "$database" < "$root/dbcreate/sql/sqlite.sql" >/dev/null
sqlite3 -bail "$database" "INSERT INTO tsparameters (comp, ldbp) VALUES ($demo_company, 0);"
echo "Created the demo planning database $database for company $demo_company"

# The stand-in ERP's store with its demo data: the same seed gives the same data.
"$build/erp/erpdemo" --store "$erp_store" --seed 1 --orders 2000 --replace
echo "Created the stand-in ERP store $erp_store"

# Its data source in the user's odbc.ini; other data sources stay as they are.
if ! odbcinst -q -d -n SQLite3 >/dev/null 2>&1; then
    echo "The SQLite3 ODBC driver is not registered (package libsqliteodbc)." >&2
    exit 1
fi
template=$(mktemp)
trap 'rm -f "$template"' EXIT
cat > "$template" <<EOF
[$dsn]
Description = Velm Tarvex demo planning database
Driver      = SQLite3
Database    = $database
Timeout     = 5000
EOF
odbcinst -i -s -h -f "$template" >/dev/null
echo "Registered the ODBC data source $dsn"

# Open it through the data source and list its tables.
tables=$(echo help | isql -b -d'|' "$dsn" | cut -d'|' -f3 | grep -v '^sqlite_')
[ -n "$tables" ] || { echo "The data source $dsn shows no tables." >&2; exit 1; }
echo "Opened $dsn; it holds $(wc -l <<<"$tables") tables:"
fmt -w 100 <<<"$(tr '\n' ' ' <<<"$tables")" | sed 's/^/  /'
