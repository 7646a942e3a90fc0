#!/usr/bin/env bash
# veemodel in terminals of other sizes (tmux): 60x20 and 80x22 get a notice
# of the size needed and the size there is; growing to 80x25 draws the
# screen, and a key typed meanwhile is taken then; 80x24 shows the title
# screen's rows 2-25 (its row 1 is empty); a resize from 80x25 to
# 100x30 and back redraws it whole at the top-left corner; Ctrl-L redraws
# and is no key of the dialogue.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"
# veemodel reads the charts' screen set-up before its title screen.
printf '12,640,480\r\n' > HDWRE.CFG

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; capture | cat -A >&2 || true; exit 1; }

pane_columns=60 pane_rows=20 start_pane "trap : INT; '$bin/veemodel' 2> errors.txt; echo \$? > status.txt; exec sleep 600"
notice() {  # columns rows
  wait_until "the size notice for $1 x $2" \
    "[ \"\$(row 1)\" = 'Terminal too small:' ] && [ \"\$(row 2)\" = '$1 x $2 here,' ] && [ \"\$(row 3)\" = '80 x 23 needed.' ]"
}
notice 60 20
resize_pane 80 25
wait_until "the title screen after growing" 'text_at 9 30 "SLOPING VEE ANTENNA" && text_at 15 35 "Any key ..."'
grep -q 'too small' screen.txt && fail "the notice is still shown"
resize_pane 80 24
wait_until "the title's rows 2-25 at 80x24" 'text_at 8 30 "SLOPING VEE ANTENNA" && text_at 24 21 "Terminated sloping-V antenna"'
resize_pane 80 22
notice 80 22
# A key typed now waits in the terminal until the screen fits again.
tmux_cmd send-keys -t main Space
resize_pane 80 25
wait_until "the first prompt after the waiting key" 'grep -qF "Wire Diameter (cm)?" screen.txt'
tmux_cmd send-keys -t main "28,4"
wait_until "the typed text" 'grep -qF "(cm)? 28,4" screen.txt'
capture_colours > picture_80x25.txt

# Each resize is answered by a redraw: what the pane shows counts once the
# program has written after the resize, and the redraw back at 80x25 must
# end up as the screen was before.
before_resize=$(output_size)
resize_pane 100 30
wait_after_output "the screen at 100x30" "$before_resize" \
  '[ "$(sed -n 3p screen.txt)" = "  Enter Frequency (MHz), Apex Angle (Deg), Wire Diameter (cm)? 28,4" ]'
# Nothing beside or below the 80 x 25 screen.
[ -z "$(sed -n '26,30p' screen.txt | tr -d ' ')" ] || fail "text below row 25 at 100x30"
[ -z "$(cut -c81- screen.txt | tr -d ' \n')" ] || fail "text right of column 80 at 100x30"
before_resize=$(output_size)
resize_pane 80 25
wait_after_output "the redraw back at 80x25, the same as before 100x30" "$before_resize" \
  'capture_colours > picture_back.txt && cmp -s picture_80x25.txt picture_back.txt'

# Ctrl-L: a garbled terminal is drawn again, and the entry goes on unchanged.
tmux_cmd send-keys -t main C-l
tmux_cmd send-keys -t main "0,.2" Enter
wait_until "the ground prompt" 'grep -qF "conductivity (mhos/m)?" screen.txt'
grep -qF "Wire Diameter (cm)? 28,40,.2" screen.txt || fail "Ctrl-L changed the entry"
grep -qxF "  Typical: poor 5,.001   average 13,.005   good 20,.03   sea 81,5" screen.txt || fail "no typical ground values"
[ "$(grep -c . screen.txt)" -eq 3 ] || fail "stray text after Ctrl-L"

tmux_cmd send-keys -t main C-c
wait_for_file "the end of the program" status.txt
[ "$(cat status.txt)" = 130 ] || fail "exit status $(cat status.txt) after Ctrl-C"
echo "terminal_size: ok"
