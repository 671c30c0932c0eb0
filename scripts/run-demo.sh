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

# A new planning database and its data source every run, made by Dbmint in silent mode as an
# installer runs it: the folder is the "server", the file the database, the table script the
# one that ships beside the tool.
[[ $demo_dir != *,* ]] || { echo "Dbmint's command line cannot name $demo_dir (it holds a comma)." >&2; exit 1; }
mkdir -p "$demo_dir"
rm -f "$database" "$database-wal" "$database-shm"
"$build/dbcreate/Dbmint" "$demo_dir,,,$(basename "$database"),sqlite.sql,$dsn"
sqlite3 -bail "$database" "INSERT INTO tsparameters (comp, ldbp) VALUES ($demo_company, 0);"
echo "Created the demo planning database $database for company $demo_company"

# The stand-in ERP's store with its demo data: the same seed gives the same data.
"$build/erp/erpdemo" --store "$erp_store" --seed 1 --orders 2000 --replace
echo "Created the stand-in ERP store $erp_store"

# Open the planning database through its data source and list its tables.
tables=$(echo help | isql -b -d'|' "$dsn" | cut -d'|' -f3 | grep -v '^sqlite_')
[ -n "$tables" ] || { echo "The data source $dsn shows no tables." >&2; exit 1; }
echo "Opened $dsn; it holds $(wc -l <<<"$tables") tables:"
fmt -w 100 <<<"$(tr '\n' ' ' <<<"$tables")" | sed 's/^/  /'

# Fill the planning database from the ERP store: a full copy of every table by the data
# copy, run by hand (the ERP's directory names the store for the demo's bus component;
# the empty password of the SQLite source comes through standard input).
demo_config=$demo_dir/config
mkdir -p "$demo_config/Velm" "$demo_dir/logs"
printf '[Components]\n1\\Name="cn=erp, o=velm"\n1\\Store=%s\nsize=1\n' "$erp_store" > "$demo_config/Velm/directory.ini"
sqlite3 -bail "$database" "INSERT INTO tstables (tablename, filterflag) VALUES ('tssoc200', 127), ('tssoc210', 127);"
for table_id in $(seq 1 19); do
    echo "" | (cd "$demo_dir" && XDG_CONFIG_HOME="$demo_config" "$build/datacopy/VTXDbSync" \
        "DSN=$dsn;UID=demo;{}{}$table_id{}1{}$demo_dir/logs{}cn=erp, o=velm{}-1{}{}1{}by hand")
done
echo "Filled $database from the ERP store: $(sqlite3 "$database" 'SELECT COUNT(*) FROM tssoc200') service orders," \
    "$(sqlite3 "$database" 'SELECT COUNT(*) FROM tsmdm140') engineers," \
    "$(sqlite3 "$database" 'SELECT COUNT(*) FROM tcccp030') calendar lines"
