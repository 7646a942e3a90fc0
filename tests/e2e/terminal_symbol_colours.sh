#!/usr/bin/env bash
# A chart in tmux as a new user gets it (SLOPINGVEE_GRAPHICS unset, TERM
# of a 256-colour terminal): tmux answers the queries at start without
# sixels or the kitty protocol, so the chart is drawn in cells, its
# captions as text, and every cell shows only the chart's own colours,
# white lines on the PC blue:
# exactly, or in the nearest colours of the 256 (231 and 19), as the
# terminal's colours go (tmux names itself in TERM_PROGRAM, which libchafa's
# database takes for true colour); never a blend of them. The question at
# start leaves the pane's title as it was.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; cat -A "$work/screen.txt" >&2; exit 1; }

printf '9,640,350\r\n' > HDWRE.CFG
mkdir snapshots
start_pane "trap : INT; env -u COLORTERM -u SLOPINGVEE_GRAPHICS TERM=screen SLOPINGVEE_SNAPSHOTS='$work/snapshots' \
'$bin/veemodel' 2> errors.txt; echo \$? > status.txt; exec sleep 600"

wait_until "the title screen" 'text_at 9 30 "SLOPING VEE ANTENNA"'
tmux_cmd send-keys -t main Space
for entry in 28,40,.2 13,.005 0 10 10 20,30,40; do
  tmux_cmd send-keys -t main "$entry" Enter
done
# The colour selections the pane shows, one a line, in used.txt:
# "38;5;231", "48;5;19", ...
chart_colours() {
  capture_colours > colours.txt
  grep -o $'\e\\[[0-9;]*m' colours.txt | tr -d '\033[m' | tr ';' '\n' \
    | awk 'BEGIN { n = 0 } { v[n++] = $0 } END {
        for (i = 0; i < n; i++) {
          if ((v[i] == 38 || v[i] == 48) && v[i + 1] == 5) { print v[i] ";5;" v[i + 2]; i += 2 }
          else if ((v[i] == 38 || v[i] == 48) && v[i + 1] == 2) { print v[i] ";2;" v[i + 2] ";" v[i + 3] ";" v[i + 4]; i += 4 }
          else if (v[i] != 0 && v[i] != "") print v[i]
        } }' | sort -u > used.txt
}
white='[34]8;\(5;231\|2;255;255;255\)'
blue='[34]8;\(5;19\|2;0;0;170\)'
# The whole chart: its white lines on its blue background (the pane may
# still be taking in the picture when the snapshot is there).
wait_until "the first chart" '[ -s snapshots/veemodel-01.png ] && grep -q "MAX GAIN = 14.24 DBI" screen.txt'
wait_until "the chart's white lines on its blue background" \
  'chart_colours && grep -qx "48;${blue#\[34\]8;}" used.txt && grep -qx "$white" used.txt'
grep -q "┼" screen.txt || fail "the axes' ticks are not box-drawing lines"
grep -q "Elevation Pattern, Longest Element" screen.txt || fail "the caption is not text"
unexpected=$(grep -vx -e "$white" -e "$blue" used.txt || true)
[ -z "$unexpected" ] || fail "colours outside the chart's palette: $(echo $unexpected)"
# tmux takes APC strings for pane titles: the kitty query must not stay one.
title=$(tmux_cmd display-message -p -t main '#{pane_title}')
case "$title" in *Gi=31*) fail "the pane's title became the kitty query: $title" ;; esac
tmux_cmd send-keys -t main C-c
wait_for_file "the end of the program" status.txt
echo "terminal_symbol_colours: ok ($(echo $(cat used.txt)))"
