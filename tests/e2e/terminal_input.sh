#!/usr/bin/env bash
# How keys reach veemodel in a real terminal (tmux):
# - Ctrl-U clears the entry typed so far;
# - a pasted block with CR LF line ends is one Enter per line (an extra Enter
#   would be an empty entry, read as 0 and accepted as a height);
# - `veemodel | tee log`: keys are raw though standard output is a pipe (the
#   title leaves on one key, no Enter), each prompt is shown before it is
#   answered, and `stty -a` after the program is what it was before.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"
# veemodel reads the charts' screen set-up before its title screen.
printf '12,640,480\r\n' > HDWRE.CFG

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; capture | cat -A >&2 || true; exit 1; }

# 1. Paste: the heights and lengths in one block with CR LF line ends.
start_pane "trap : INT; '$bin/veemodel' 2> errors.txt; echo \$? > status.txt; exec sleep 600"
wait_until "the title screen" 'text_at 9 30 "SLOPING VEE ANTENNA"'
tmux_cmd send-keys -t main Space
wait_until "the first prompt" 'grep -qF "Wire Diameter (cm)?" screen.txt'
# Ctrl-U clears the entry typed so far, as Esc does.
tmux_cmd send-keys -t main "7,1,40"
wait_until "the slip typed" 'grep -qF "(cm)? 7,1,40" screen.txt'
tmux_cmd send-keys -t main C-u
wait_until "the entry cleared by Ctrl-U" '[ "$(row 3)" = "  Enter Frequency (MHz), Apex Angle (Deg), Wire Diameter (cm)?" ]'
tmux_cmd send-keys -t main "28,40,.2" Enter
wait_until "the ground prompt" 'grep -qF "(mhos/m)?" screen.txt'
[ "$(row 3)" = "  Enter Frequency (MHz), Apex Angle (Deg), Wire Diameter (cm)? 28,40,.2" ] || fail "row 3: $(row 3)"
tmux_cmd send-keys -t main "13,.005" Enter
wait_until "the azimuth prompt" 'grep -qF "calculation:?" screen.txt'
printf '0\r\n10\r\n10\r\n' > paste.txt
tmux_cmd load-buffer paste.txt
tmux_cmd paste-buffer -r -t main   # -r: the bytes as they are, LF not made CR
wait_until "the lengths prompt after the pasted lines" 'grep -qF "in order?" screen.txt'
[ "$(row 5)" = "  Enter azimuth angle (deg) for elevation pattern calculation:? 0" ] || fail "row 5: $(row 5)"
[ "$(row 7)" = "  Enter height of feed point (meters)? 10" ] || fail "the feed height is not 10: $(row 7)"
[ "$(row 9)" = "  Enter height of termination (meters)? 10" ] || fail "the termination height is not 10: $(row 9)"
[ "$(row 11)" = "  Three radiating element lengths (meters), in order?" ] || fail "the lengths prompt holds text: $(row 11)"
tmux_cmd send-keys -t main C-c
wait_for_file "the end of the first program" status.txt
stop_tmux

# 2. Standard output through tee, standard input the terminal.
rm -f status.txt raw.log .logging
start_pane "trap : INT; stty -a > before.txt; '$bin/veemodel' | tee log.txt; stty -a > after.txt; exec sleep 600"
wait_until "the title through tee" 'grep -qF "Any key ..." screen.txt'
# Line mode would echo the key and wait for Enter; raw mode takes it alone.
tmux_cmd send-keys -t main Space
wait_until "the first prompt before any answer" 'tail -n 1 log.txt | grep -qF "Wire Diameter (cm)? "'
tmux_cmd send-keys -t main "28,40,.2" Enter
wait_until "the ground prompt before any answer" 'tail -n 1 log.txt | grep -qF "(mhos/m)? "'
grep -qxF "  Enter Frequency (MHz), Apex Angle (Deg), Wire Diameter (cm)? 28,40,.2" log.txt \
  || fail "the answered prompt is not one line of the log: $(cat -A log.txt)"
tmux_cmd send-keys -t main C-c
wait_for_file "the end of the tee run" after.txt
cmp -s before.txt after.txt || fail "stty -a after the tee run differs: $(diff before.txt after.txt)"
echo "terminal_input: ok"
