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
"$build/bin/Dbmint" "$demo_dir,,,$(basename "$database"),sqlite.sql,$dsn"
sqlite3 -bail "$database" "INSERT INTO tsparameters (comp, ldbp) VALUES ($demo_company, 0);"
echo "Created the demo planning database $database for company $demo_company"

# The stand-in ERP's store with its demo data: the same seed gives the same data.
# VTX_DEMO_TODAY fixes the day the plans are made around (default: today).
"$build/bin/erpdemo" --store "$erp_store" --seed 1 --orders 2000 --replace ${VTX_DEMO_TODAY:+--today "$VTX_DEMO_TODAY"}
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
    status=0
    echo "" | (cd "$demo_dir" && XDG_CONFIG_HOME="$demo_config" "$build/bin/VTXDbSync" \
        "DSN=$dsn;UID=demo;{}{}$table_id{}1{}$demo_dir/logs{}cn=erp, o=velm{}-1{}{}1{}by hand") || status=$?
    if [ "$status" -ne 0 ]; then
        echo "The full copy of table $table_id by VTXDbSync failed (exit status $status). Its reasons are in" \
            "$demo_dir/logs: VTXevtLG.txt, the table's log, and VTXDBSynclog.txt for a run that did not start." >&2
        exit 1
    fi
done
echo "Filled $database from the ERP store: $(sqlite3 "$database" 'SELECT COUNT(*) FROM tssoc200') service orders," \
    "$(sqlite3 "$database" 'SELECT COUNT(*) FROM tsmdm140') engineers," \
    "$(sqlite3 "$database" 'SELECT COUNT(*) FROM tcccp030') calendar lines"

# The board's own settings: one settings code with the board's default settings, whose planning
# window follows the present (two weeks back, six weeks on) and whose ERP client configuration
# names the demo's ERP store. The object views show the configuration with the most objects
# under maintenance, and of those the one with the most activities. A bar's tooltip names the
# order or activity, what and where it is, its status, engineer and planned times.
showcase=$(sqlite3 -bail "$database" "SELECT ccfg FROM tsspc200 GROUP BY ccfg
    ORDER BY COUNT(DISTINCT crob || '/' || oseq) DESC,
             (SELECT COUNT(*) FROM tssoc210 WHERE tssoc210.ccfg = tsspc200.ccfg) DESC, ccfg LIMIT 1")
erp_config=$demo_dir/demo.rzc
printf '[Velm Client Configuration]\nApplicationProgId=Velm.Application\nHost=localhost\nStore=%s\n' \
    "$erp_store" > "$erp_config"
rgb() { echo $(($1 | $2 << 8 | $3 << 16)); }
sqlite3 -bail "$database" <<SQL
INSERT INTO tsvtx001 (seco, dsca, vers, pbst, pbet, uset, vidt, vitt, scse, sase, skse, dspr, aurf, rein, obdc, abdc,
                      grid, plmd, rlst, rlen)
    VALUES ('DEMO', 'Demo dispatcher', 1, date('now', '-14 days'), date('now', '+42 days'), 0, 0, 1, '', '', '', 1,
            0, 0, '1', '1', 0, 1, 14, 42);
INSERT INTO tsvtx002 (seco, vfro, vplo, vrlo, vcmo, vcoo, vcao, vclo, dsuo, dsua, flyn, flin, ftna, fonr, fonc,
                      bcna, cfro, cplo, crlo, ccmo, ccoo, ccao, cclo, sybl, syem, syap, syaa, orpo, acpo, avse,
                      cavb, fint, tobe, tobc, tabe, tabo, tpbc, tpbo, catm, cdtm, cctm, cjtm, crtm, alsk)
    VALUES ('DEMO', 1, 1, 1, 1, 1, 1, 1, '1', '1', 0, 0, 0, 0, 0,
            $(rgb 128 128 128), $(rgb 0 128 192), $(rgb 249 191 134), $(rgb 60 166 63), $(rgb 88 103 114),
            $(rgb 64 0 128), $(rgb 255 255 128), $(rgb 128 128 0), 0, 0, 0, 0,
            '$(printf '%02d' $(seq 0 37) | tr -d '\n')', '$(printf '%02d' $(seq 0 38) | tr -d '\n')', '', '', 0,
            '0002040711142021', '0002040711142021', '00010304091126273236', '00010203102526',
            '00030710111320', '00030710111320', $(rgb 181 167 87), $(rgb 0 128 0), $(rgb 128 128 0),
            $(rgb 64 0 128), $(rgb 88 103 114), 1);
INSERT INTO tsvtx003 (seco, cfse, vfrp, vrlp, vfip, vtrp, vcmp, crla, cfrp, crlp, cflp, ctrp, ccmp, cpts, csrp,
                      bcrs, bcrv, bctv, bcsa, prsh, txapath, txaenginemachine, rzpa)
    VALUES ('DEMO', '$showcase', 1, 1, 1, 1, 1, 0, $(rgb 0 128 192), $(rgb 181 167 87), $(rgb 0 128 0), $(rgb 0 128 0),
            $(rgb 0 128 0), '', '', $(rgb 192 192 192), $(rgb 192 192 192), $(rgb 192 192 192),
            $(rgb 192 192 192), 10, '', '', '$(sed "s/'/''/g" <<<"$erp_config")');
SQL

# VTX_DEMO_DATA_ONLY=1 stops here: the demo's data without the board (scripts/render-board.sh).
[ -z "${VTX_DEMO_DATA_ONLY:-}" ] || exit 0

# The board logs on from vtx.ini in its working folder with the (empty) password kept for the
# automatic logon, and reaches the ERP client through the demo's class registry.
printf '# login\nlogin = demo\n\n# dsn\ndsn = %s\n\n# database \ndatabase = \n# setting\nsetting = DEMO\n# platform\nplatform = 1\n' \
    "$dsn" > "$demo_dir/vtx.ini"
(umask 077 && printf 'vtx-password 1\n\n' > "$demo_config/Velm/Vuvidovur-logon.password")
velm_socket=$demo_dir/velm.socket
printf '[Velm.Application]\nEndpoint=local:%s\n\n[Velm.Configuration]\nEndpoint=local:%s\n' \
    "$velm_socket" "$velm_socket" > "$demo_config/Velm/classes.ini"

# The stand-in ERP's client program serves the board for as long as the board is open.
velm_out=$demo_dir/logs/velmclient.out
XDG_CONFIG_HOME="$demo_config" "$build/bin/VelmClient" --config "$erp_config" >"$velm_out" 2>&1 &
velm_pid=$!
trap 'kill "$velm_pid" 2>/dev/null || true; wait "$velm_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    grep -q '^READY' "$velm_out" && break
    kill -0 "$velm_pid" 2>/dev/null || { cat "$velm_out" >&2; echo "The ERP client did not start." >&2; exit 1; }
    sleep 0.1
done
grep -q '^READY' "$velm_out" || { echo "The ERP client did not get ready." >&2; exit 1; }
echo "The ERP client (process $velm_pid) serves $erp_store"

echo "Opening the planning board; closing it ends the demo."
(cd "$demo_dir" && XDG_CONFIG_HOME="$demo_config" "$build/bin/Vuvidovur")
