#!/usr/bin/env bash
# Draws every view type of the demo data as the planning board shows it, offscreen, into
# docs/board/board-view-0.png ... board-view-6.png, and the toolbar, the About box and a print
# preview page into board-toolbar.png, board-about.png and board-print-preview.png (the README
# shows them). The demo is made
# anew in a private folder for a fixed day, so the same pictures come out every run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VTX_BUILD_DIR:-$root/build}
today=${VTX_DEMO_TODAY:-2026-03-11}
out=${1:-$root/docs/board}

# The demo's database, data source and store live in a private home, so nothing of the
# user's own odbc.ini or demo is touched.
home=$(mktemp -d /tmp/vtx-render.XXXXXX)
trap 'rm -rf "$home"' EXIT
# The system odbc.ini goes to the private home too (Dbmint registers the demo's data source
# there when the system one is writable); the drivers stay those of the machine.
cp /etc/odbcinst.ini "$home/" 2>/dev/null || true
# The data copy takes calendar lines from a horizon before the real today: far enough back to
# reach the demo's day.
demo_dir=$home/share/vtx/demo
mkdir -p "$demo_dir"
echo "Horizon=$(( ( $(date +%s) - $(date -d "$today" +%s) ) / 86400 + 30 ))" > "$demo_dir/VTX_CAL.INI"
HOME=$home XDG_DATA_HOME=$home/share XDG_CONFIG_HOME=$home/config ODBCINI=$home/odbc.ini ODBCSYSINI=$home VTX_DEMO_TODAY=$today \
    VTX_DEMO_DATA_ONLY=1 "$root/scripts/run-demo.sh"
"$root/scripts/build.sh" VuvidovurChartRender VuvidovurFrameRender
"$build/bin/VuvidovurChartRender" --database "$demo_dir/planning.db" --today "$today" \
    --out "$out"
"$build/bin/VuvidovurFrameRender" --database "$demo_dir/planning.db" --today "$today" \
    --out "$out"
