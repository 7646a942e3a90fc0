#!/usr/bin/env bash
# veemodel in the most common terminal size, 80x24 (tmux): no size notice;
# the title screen as its rows 2-25 (its row 1 is empty, its row 25 not);
# a whole run with every prompt, the input resistance and the INFO line on
# the screen where they belong, the charts (pictures off: their notice on
# the last row), the answer N, and the program's last words still on the
# screen above the shell's next line.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; cat -A "$work/screen.txt" >&2 || true; exit 1; }

printf '12,640,480\r\n' > HDWRE.CFG
pane_columns=80 pane_rows=24 start_pane "SLOPINGVEE_GRAPHICS=none '$bin/veemodel' 2> errors.txt; echo rc=\$?; exec sleep 600"

wait_until "the title screen's rows 2-25" \
  'text_at 8 30 "SLOPING VEE ANTENNA" && text_at 14 35 "Any key ..." && text_at 24 21 "Terminated sloping-V"'
grep -q 'too small' screen.txt && fail "the size notice at 80x24"
tmux_cmd send-keys -t main Space

# Prompt text, answer: the prompt on the screen (rows 1-24 of it) first.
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

# Each pattern: a polar plot and an XY chart, a key each. Both charts show
# the same notice, and the program writes nothing when it moves from one to
# the other; a key typed early waits in the terminal for the next chart.
chart_key() {
  wait_until "the chart notice on the last row ($1)" 'row 24 | grep -q "^Chart not shown"'
  tmux_cmd send-keys -t main k
}
chart_key "elevation polar plot"
chart_key "elevation XY chart"
wait_until "the INFO line on row 10" \
  'grep -n "INFO:  At  0  deg Azimuth, maximum gain is at  13  deg Take-Off angle" screen.txt | grep -q "^10:"'
answer "Take-Off Angle for Azimuth Pattern" "13"
chart_key "azimuth polar plot"
chart_key "azimuth XY chart"
answer "Another Run (Y/N)" "n"

wait_until "the end of the run" 'grep -qx "rc=0" screen.txt'
grep -qF "Another Run (Y/N)? n" screen.txt || fail "the last answer is gone from the screen"
[ ! -s errors.txt ] || fail "unexpected standard error: $(cat errors.txt)"
for file in SV_ELPAT.DAT SV_AZPAT.DAT POL_PLOT.CFG; do [ -s "$file" ] || fail "$file not written"; done
echo "terminal_80x24: ok"
