#!/usr/bin/env bash
# The demo as a user runs it, on an X display of its own: scripts/run-demo.sh with a home, a
# runtime folder and odbc.ini files of the test's own; then, at the board, by keys and clicks:
#   - F7 and OK: the server copies the three tables and the board ends in "Synchronization Done";
#   - Update Calendar on an engineer row: the server copies that engineer's calendar, Done;
#   - Tarvex Assistant > Schedule New Engineer on a queue row: the order gets an engineer;
#   - File > Exit and Yes: the board closes, and no process of the demo is left.
# A synchronisation that does not end in Done always shows a message box (or the question
# whether to wait longer), so "Done" is: the server's copies completed and the board showed
# no message. The screen is kept as PNG files at each step ($VTX_DEMO_PICTURES).
# Environment (set by CTest): VTX_BUILD_DIR and the build's configuration, VTX_SCREEN_GRAB.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
pictures=${VTX_DEMO_PICTURES:-$VTX_BUILD_DIR/demo-pictures}
mkdir -p "$pictures"
rm -f "$pictures"/*.png

work=$(mktemp -d /tmp/vtx-demo-test.XXXXXX)
xvfb_pid=
demo_pid=
demo_processes() { grep -lsz "VTX_DEMO_TEST_HOME=$work" /proc/[0-9]*/environ | cut -d/ -f3 || true; }
clean_up() {
    [ -z "$demo_pid" ] || kill -TERM "$demo_pid" 2>/dev/null || true
    local pids
    pids=$(demo_processes)
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap clean_up EXIT
fail() {
    echo "FAILED: $*" >&2
    grab failure || true
    echo "--- the demo's output" >&2
    cat "$work/demo.out" >&2 || true
    for log in "$data"/vtx/demo/logs/*.out "$data"/vtx/demo/logs/VTXevtLG.txt; do
        [ -f "$log" ] && { echo "--- $log" >&2; tail -n 30 "$log" >&2; }
    done
    exit 1
}

# A private user: home, runtime folder, data, settings and odbc.ini files (with the machine's drivers).
machine_drivers=$(odbcinst -j | sed -n 's/^DRIVERS\.*: //p')
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/home/share XDG_CONFIG_HOME=$work/home/config
export ODBCSYSINI=$work/odbc ODBCINI=$work/home/.odbc.ini
export VTX_DEMO_TEST_HOME=$work # marks every process of this demo
data=$XDG_DATA_HOME
mkdir -p "$HOME" "$ODBCSYSINI" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp "$machine_drivers" "$ODBCSYSINI/odbcinst.ini"

# A display of the test's own.
for attempt in $(seq 0 49); do
    display=$((200 + ($$ + attempt * 7) % 700))
    [ -e "/tmp/.X$display-lock" ] || break
done
Xvfb ":$display" -nolisten tcp -screen 0 1280x1024x24 >"$work/xvfb.out" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || fail "Xvfb did not open display :$display"
export DISPLAY=:$display QT_QPA_PLATFORM=xcb

grab() { "$VTX_SCREEN_GRAB" "$pictures/$1.png"; }
# Waits up to $1 seconds for a command (run anew each time) to succeed.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 5))); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
sql() { sqlite3 -cmd '.timeout 5000' "$data/vtx/demo/planning.db" "$1"; }
board_windows() { xdotool search --onlyvisible --pid "$1" --name . 2>/dev/null || true; }
board_shows_windows() { [ "$(board_windows "$board" | wc -l)" -eq "$1" ]; }

# The demo, as the README runs it.
setsid "$root/scripts/run-demo.sh" >"$work/demo.out" 2>&1 &
demo_pid=$!
board_running() { pgrep -x Vuvidovur -s "$demo_pid" >/dev/null; }
wait_for 600 board_running || fail "the board did not start"
board=$(pgrep -x Vuvidovur -s "$demo_pid")
# The board has loaded its first view when its only window is the main window (the splash is gone).
main_window_alone() {
    local windows
    windows=$(board_windows "$board")
    [ "$(wc -l <<<"$windows")" -eq 1 ] && [ "$(xdotool getwindowname "$windows")" = "Ostrel Tarvex" ] && main=$windows
}
wait_for 240 main_window_alone || fail "the board's start-up did not end with its main window"
sleep 2
xdotool windowfocus --sync "$main"
grab 1-started

# No data source of the machine or of the user was touched.
! grep -qs VTXDemo "$ODBCSYSINI/odbc.ini" "$ODBCINI" || fail "the demo registered VTXDemo outside its own folder"

# No window of the board besides its main window: no message box, no question.
no_board_message() {
    local windows
    windows=$(board_windows "$board" | grep -vx "$main" || true)
    [ -z "$windows" ] || { echo "the board shows: $(for w in $windows; do xdotool getwindowname "$w"; done)" >&2; return 1; }
}

# F7: Synchronize Planning Data, OK with the three tables checked: the server copies the changed
# rows of each (its last-copy time moves) and the board ends in "Synchronization Done".
last_copies() { sql "SELECT tablename || ' ' || IFNULL(lutm, '') || ' ' || IFNULL(in_use, 0) FROM tstables
                     WHERE tablename IN ('tssoc200', 'tssoc210', 'tssoc206') ORDER BY tablename"; }
# Each of the three has a new last-copy time and is no longer in use.
copied_since() { [ "$(last_copies | grep -vxF "$1" | grep -c ' 0$')" -eq 3 ]; }
before=$(last_copies)
xdotool key F7
wait_for 20 board_shows_windows 2 || fail "F7 opened no dialog"
grab 2-synchronize-dialog
xdotool key Return
wait_for 300 copied_since "$before" || fail "the server did not copy the three tables after F7: $(last_copies)"
sleep 8 # the board polls every second; a failure would show its message by now
grab 3-synchronized
no_board_message || fail "F7 did not end in Synchronization Done"

# Where the board's window (1280x1024 at the screen's corner) shows what is clicked: the first
# engineer row of the chart, the first row of the queue, the menu "Tarvex Assistant".
eval "$(xdotool getwindowgeometry --shell "$main")" # X Y WIDTH HEIGHT
chart_row=($((X + 520)) $((Y + 170)))
queue_row=($((X + 190)) $((Y + 587)))
assistant_menu=($((X + 400)) $((Y + 8)))

# Update Calendar on the chart's first engineer row: the ERP gets a new calendar line on every
# calendar, and the server's copy brings the one of that engineer's calendar.
erp_sql() { sqlite3 -cmd '.timeout 5000' "$data/vtx/demo/erp.db" "$1"; }
erp_sql "INSERT INTO tcccp030 (ccal, ract, stdt, sttm, endt, entm, cutm, ccap, ustm, uftm)
         SELECT DISTINCT ccal, 'DEMOT', '2030-01-07', 800, '2030-01-07', 900, 1, 1,
                '2030-01-07 08:00:00', '2030-01-07 09:00:00' FROM tcccp030"
new_lines() { sql "SELECT COUNT(DISTINCT ccal) FROM tcccp030 WHERE ract = 'DEMOT'"; }
calendar_copied() { [ "$(new_lines)" -gt 0 ]; }
xdotool mousemove --sync "${chart_row[@]}" click 3
wait_for 10 board_shows_windows 2 || fail "the engineer row shows no menu"
grab 4-engineer-row-menu
xdotool key u
wait_for 300 calendar_copied || fail "Update Calendar copied no calendar"
[ "$(new_lines)" -eq 1 ] || fail "Update Calendar copied $(new_lines) calendars instead of the row's engineer's"
sleep 8
grab 5-calendar-updated
no_board_message || fail "Update Calendar did not end in Synchronization Done"

# Tarvex Assistant > Schedule New Engineer on the queue's first row: the order gets an engineer.
unassigned() { sql "SELECT orno FROM tssoc200 WHERE IFNULL(emno, '') = '' ORDER BY orno"; }
before=$(unassigned)
xdotool mousemove --sync "${queue_row[@]}" click 1
sleep 1
xdotool mousemove --sync "${assistant_menu[@]}" click 1
sleep 1
grab 6-assistant-menu
xdotool key Up Return # the menu's last entry
wizard_window() { xdotool search --onlyvisible --name 'Tarvex Assistant - ' 2>/dev/null | head -n 1; }
wizard_shown() { [ -n "$(wizard_window)" ]; }
wait_for 120 wizard_shown || fail "the assistant's wizard did not show"
sleep 1
grab 7-wizard
xdotool windowfocus --sync "$(wizard_window)" key Escape
placed() { [ "$(comm -23 <(echo "$before") <(unassigned) | wc -l)" -eq 1 ]; }
wait_for 120 placed || fail "Schedule New Engineer placed no order"
sleep 2
grab 8-placed
no_board_message || fail "Schedule New Engineer showed a message"

# File > Exit and Yes close the board; the demo ends, and with it every program it started.
xdotool windowfocus --sync "$main" key alt+f x
wait_for 10 board_shows_windows 2 || fail "closing asked nothing"
grab 9-close-question
xdotool key Return
demo_ended() { local state; state=$(ps -o stat= -p "$demo_pid" || true); [[ -z $state || $state == Z* ]]; }
wait_for 60 demo_ended || fail "the demo did not end when the board closed"
wait "$demo_pid" || fail "the demo ended with an error"
demo_pid=
left() {
    local pid
    for pid in $(for name in Vuvidovur VTXServer21 VTXDbSync TXAEngine TXAWizard VelmClient; do pgrep -x "$name"; done); do
        grep -qsz "VTX_DEMO_TEST_HOME=$work" "/proc/$pid/environ" && echo "$pid $(cat "/proc/$pid/comm")"
    done
    return 0
}
none_left() { [ -z "$(left)" ]; }
wait_for 10 none_left || fail "programs of the demo are still running: $(left)"
echo "The demo ran the whole system and ended it; its pictures are in $pictures"
