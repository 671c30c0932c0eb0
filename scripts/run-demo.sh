#!/usr/bin/env bash
# Sets up a fresh machine, builds the system's programs and runs the whole system on its
# embedded SQLite default with demo data: the planning board beside the ERP client, the
# synchronisation server and the planning assistant. Closing the board ends them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Only what the demo runs: no tests, no benchmarks.
"$root/scripts/build.sh" Dbmint erpdemo VTXDbSync VTXServer21 TXAEngine TXAWizard VelmClient Vuvidovur

build=${VTX_BUILD_DIR:-$root/build}
bin=$build/bin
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

# The demo's data source lives in odbc.ini files of its own, also when it runs as root: every
# process of the demo reads them, so the demo re-points no VTXDemo of the machine or of
# another user. The drivers are those the machine registers.
odbc_dir=$demo_dir/odbc
mkdir -p "$odbc_dir"
machine_drivers=$(odbcinst -j | sed -n 's/^DRIVERS\.*: //p')
cp "${machine_drivers:-/etc/odbcinst.ini}" "$odbc_dir/odbcinst.ini"
export ODBCSYSINI=$odbc_dir ODBCINI=$odbc_dir/odbc.ini
rm -f "$database" "$database-wal" "$database-shm"
"$bin/Dbmint" "$demo_dir,,,$(basename "$database"),sqlite.sql,$dsn"
sqlite3 -bail "$database" "INSERT INTO tsparameters (comp, ldbp) VALUES ($demo_company, 0);"
echo "Created the demo planning database $database for company $demo_company"

# The stand-in ERP's store with its demo data: the same seed gives the same data.
# VTX_DEMO_TODAY fixes the day the plans are made around (default: today).
"$bin/erpdemo" --store "$erp_store" --seed 1 --orders 2000 --replace ${VTX_DEMO_TODAY:+--today "$VTX_DEMO_TODAY"}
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
    echo "" | (cd "$demo_dir" && XDG_CONFIG_HOME="$demo_config" "$bin/VTXDbSync" \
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
# names the demo's ERP store; the planning assistant's wizard is the one beside the board. The object views show the configuration with the most objects
# under maintenance, and of those the one with the most activities. A bar's tooltip names the
# order or activity, what and where it is, its status, engineer and planned times.
showcase=$(sqlite3 -bail "$database" "SELECT ccfg FROM tsspc200 GROUP BY ccfg
    ORDER BY COUNT(DISTINCT crob || '/' || oseq) DESC,
             (SELECT COUNT(*) FROM tssoc210 WHERE tssoc210.ccfg = tsspc200.ccfg) DESC, ccfg LIMIT 1")
erp_config=$demo_dir/demo.rzc
printf '[Velm Client Configuration]\nApplicationProgId=Velm.Application\nHost=localhost\nStore=%s\n' \
    "$erp_store" > "$erp_config"
rgb() { echo $(($1 | $2 << 8 | $3 << 16)); }
sql_text() { sed "s/'/''/g" <<<"$1"; }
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
            $(rgb 192 192 192), 10, '$(sql_text "$bin")', '', '$(sql_text "$erp_config")');
SQL

# VTX_DEMO_DATA_ONLY=1 stops here: the demo's data without the board (scripts/render-board.sh).
[ -z "${VTX_DEMO_DATA_ONLY:-}" ] || exit 0

# The board logs on from vtx.ini in its working folder with the (empty) password kept for the
# automatic logon.
printf '# login\nlogin = demo\n\n# dsn\ndsn = %s\n\n# database \ndatabase = \n# setting\nsetting = DEMO\n# platform\nplatform = 1\n' \
    "$dsn" > "$demo_dir/vtx.ini"
(umask 077 && printf 'vtx-password 1\n\n' > "$demo_config/Velm/Vuvidovur-logon.password")

# Every program of the demo finds the others through the demo's class registry, at local
# sockets in the demo's folder: the ERP client, the synchronisation server and the planning
# assistant's engine. The board reaches the server on this computer (VTXSRV.INI: its name and a
# poll every second).
endpoint() { echo "local:$demo_dir/$1.socket"; }
cat > "$demo_config/Velm/classes.ini" <<INI
[Velm.Application]
Endpoint=$(endpoint velm)

[Velm.Configuration]
Endpoint=$(endpoint velm)

[VTXServer21.clsExternRequests]
Endpoint=$(endpoint vtxserver)

[VTXServer21.clsMessHandler]
Endpoint=$(endpoint vtxserver)

[TXAEngine.Engine]
Endpoint=$(endpoint txaengine)
INI
printf 'localhost 10\n' > "$demo_dir/VTXSRV.INI"

# The server logs on by itself to the demo's database, as after a logon with "Save Password"
# and "Auto Login" ticked (the password, empty, in its private store).
cat > "$demo_config/Velm/registry.ini" <<INI
[SOFTWARE]
Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\Local%20Database%20Platform=1
Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\DSN=$dsn
Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\Database=
Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\UID=demo
Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\Save%20Pass=1
Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\Auto%20Start=1
Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\Bus%20Comp="cn=erp, o=velm"
Velm\\Velm%20Tarvex\\Server\\2.1\\Logon\\Log%20Directory="$demo_dir/logs"
INI
(umask 077 && printf 'vtx-password 1\n\n' > "$demo_config/Velm/VTXServer21-logon.password")

# The demo's programs run in sessions of their own, so that ending one ends what it started
# (the server's copy runs with it); whatever ends the demo ends them all.
demo_sessions=()
demo_running() {
    local session
    for session in "${demo_sessions[@]}"; do pgrep -s "$session" >/dev/null && return 0; done
    return 1
}
end_demo() {
    local session
    for session in "${demo_sessions[@]}"; do kill -TERM -- "-$session" 2>/dev/null || true; done
    for _ in $(seq 50); do
        demo_running || return 0
        sleep 0.1
    done
    for session in "${demo_sessions[@]}"; do pkill -KILL -s "$session" 2>/dev/null || true; done
}
trap end_demo EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts a program of the demo in its demo folder; with "ready", waits for its READY line.
start_program() {
    local name=$1 ready=$2 out=$demo_dir/logs/$1.out
    shift 2
    (cd "$demo_dir" && exec setsid env XDG_CONFIG_HOME="$demo_config" "$@") >"$out" 2>&1 &
    local pid=$!
    demo_sessions+=("$pid")
    [ "$ready" = ready ] || return 0
    for _ in $(seq 300); do
        grep -q '^READY' "$out" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    cat "$out" >&2
    echo "$name did not get ready; its output is in $out." >&2
    exit 1
}

# The stand-in ERP's client program, the planning assistant's engine and the synchronisation
# server, without a window, serve the board for as long as it is open.
start_program VelmClient ready "$bin/VelmClient" --config "$erp_config"
echo "The ERP client serves $erp_store"
start_program TXAEngine ready "$bin/TXAEngine" --erp-store "$erp_store" --idle-minutes 0
echo "The planning assistant's engine serves $erp_store"
start_program VTXServer21 started env QT_QPA_PLATFORM=offscreen "$bin/VTXServer21"
echo "The synchronisation server copies into $dsn; its logs are in $demo_dir/logs"

echo "Opening the planning board; closing it ends the demo."
(cd "$demo_dir" && XDG_CONFIG_HOME="$demo_config" "$bin/Vuvidovur")
