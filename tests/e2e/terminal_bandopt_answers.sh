#!/usr/bin/env bash
# bandopt's prompts in a real terminal (tmux, 80x24): Esc clears a typed
# entry, Esc on an empty entry goes back one prompt with its answer as the
# entry (Enter keeps it); at the table Esc lists the answers, and Esc on
# the list's empty entry is back at the table; Q ends with status 0.
set -euo pipefail
bin=$(cd "$1" && pwd)
[ -x "$bin/bandopt" ] || exit 77
work=$(mktemp -d)
pane_columns=80
pane_rows=24
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"
printf '12,640,480\r\n' > HDWRE.CFG
fail() { echo "FAIL: $*" >&2; capture | cat -A >&2 || true; exit 1; }
type_line() { tmux_cmd send-keys -t main -l "$1"; tmux_cmd send-keys -t main Enter; }

start_pane "stty -a > before.txt; SLOPINGVEE_GRAPHICS=none '$bin/bandopt'; echo \$? > status.txt; stty -a > after.txt; exec sleep 600"
wait_until "the first prompt" 'grep -q "Band 1 (low,high)?" screen.txt'
type_line 14.0,14.35
type_line ""
wait_until "the take-off prompt" 'grep -q "Take-off angles" screen.txt'
# A typed entry cleared by Esc, then Esc on the empty entry: back to band 2.
tmux_cmd send-keys -t main -l "5,2"
tmux_cmd send-keys -t main Escape
sleep 0.3
tmux_cmd send-keys -t main Escape
wait_until "back at band 2" '! grep -q "Take-off angles" screen.txt && grep -q "Band 2 (low,high)? *$" screen.txt'
# Enter keeps band 2's empty answer; the rest is typed.
type_line ""
for line in 5,20,0 13,.005,.2 4,8,4,8 60,60,40 20,80,15,10,4 ""; do type_line "$line"; done
wait_until "the table" 'grep -q "the 10 best of 88 designs evaluated, 120 in the grid" screen.txt'
tmux_cmd send-keys -t main Escape
wait_until "the answers" 'grep -q "your answers, as typed" screen.txt'
grep -q '^ 3  Take-off angles lowest,highest and azimuth (deg)? 5,20,0$' screen.txt || fail "the third answer"
tmux_cmd send-keys -t main Escape
wait_until "the table again" 'grep -q "the 10 best of 88 designs evaluated" screen.txt'
tmux_cmd send-keys -t main q
wait_for_file "the end" status.txt
[ "$(cat status.txt)" = 0 ] || fail "status $(cat status.txt) after Q"
cmp -s before.txt after.txt || fail "the terminal's settings differ after Q"
[ "$(od -An -c SV_BEST.PRB | tr -s ' \n' ' ')" = \
  " 1 4 . 0 , 1 4 . 3 5 \r \n \r \n 5 , 2 0 , 0 \r \n 1 3 , . 0 0 5 , . 2 \r \n 4 , 8 , 4 , 8 \r \n 6 0 , 6 0 , 4 0 \r \n 2 0 , 8 0 , 1 5 , 1 0 , 4 \r \n \r \n " ] \
  || fail "SV_BEST.PRB: $(od -c SV_BEST.PRB)"
echo "terminal_bandopt_answers: ok"
