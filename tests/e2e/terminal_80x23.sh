#!/usr/bin/env bash
# veemodel in tmux's pane of a default 80x24 terminal, 80x23 (its status
# line takes a row): no size notice; the title screen as at 80x24 (its rows
# 2-25) less one of its blank rows; a whole run with every prompt and the
# input resistance on the screen; its charts drawn in cells on all 23 rows,
# its captions whole and the chart's last line (its note and "Any key") on
# the last row; the program's last words above the shell's next line.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; cat -A "$work/screen.txt" >&2 || true; exit 1; }

printf '12,640,480\r\n' > HDWRE.CFG
pane_columns=80 pane_rows=23 start_pane "SLOPINGVEE_GRAPHICS=cells '$bin/veemodel' 2> errors.txt; echo rc=\$?; exec sleep 600"

wait_until "the title screen's rows 2-25 less a blank row" \
  'text_at 8 30 "SLOPING VEE ANTENNA" && text_at 14 35 "Any key ..." && text_at 23 21 "Terminated sloping-V"'
grep -q 'too small' screen.txt && fail "the size notice at 80x23"
tmux_cmd send-keys -t main Space

answer() {
  wait_until "the prompt '$1'" "grep -qF '$1?' screen.txt"
  tmux_cmd send-keys -t main "$2" Enter
}
answer "Wire Diameter (cm)" "28,40,.2"
answer "conductivity (mhos/m)" "13,.005"
wait_until "the input resistance" 'grep -qF "Input resistance =  692.148 ohms" screen.txt'
answer "elevation pattern calculation:" "0"
answer "height of feed point (meters)" "10"
answer "height of termination (meters)" "10"
answer "element lengths (meters), in order" "20,30,40"

# A chart in cells takes the pane's 23 rows: its captions whole, its last
# line (a note and "Any key") on the last row.
chart() {  # description, a caption of the chart, its last line's note
  wait_until "the $1 in cells" "grep -qF '$2' screen.txt && row 23 | grep -qF '$3' && row 23 | grep -q 'Any key'"
  [ "$(grep -c . screen.txt)" -ge 20 ] || fail "the $1 does not fill the pane"
  tmux_cmd send-keys -t main k
}
polar_note="Sloping Vee antenna model, rings"
xy_note="Sloping Vee antenna design suite"
chart "elevation polar plot" "MAX GAIN = 14.24 DBI" "$polar_note"
chart "elevation XY chart" "Take-Off Angle (degrees)" "$xy_note"
answer "Take-Off Angle for Azimuth Pattern" "13"
chart "azimuth polar plot" "Azimuth Pattern" "$polar_note"
chart "azimuth XY chart" "Azimuth Angle (degrees)" "$xy_note"
answer "Another Run (Y/N)" "n"

wait_until "the end of the run" 'grep -qx "rc=0" screen.txt'
grep -qF "Another Run (Y/N)? n" screen.txt || fail "the last answer is gone from the screen"
[ ! -s errors.txt ] || fail "unexpected standard error: $(cat errors.txt)"
echo "terminal_80x23: ok"
