#!/usr/bin/env bash
# veemodel on a real terminal (tmux, 80x25, TERM=tmux-256color): the title
# screen and the first prompt at their cells in bright white on blue, a rejected entry that beeps
# and shows the prompt again on a cleared screen with its reason on row 20, and Ctrl-C that ends the
# program with the terminal given back as it was.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"
# veemodel reads the charts' screen set-up before its title screen.
printf '12,640,480\r\n' > HDWRE.CFG

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; cat -A "$work/screen.txt" >&2; exit 1; }

# sh without job control around the program: it records the terminal settings
# before and after, and the exit status. Its INT trap keeps it alive when
# Ctrl-C ends the program; a caught signal is reset in the program itself.
start_pane "trap : INT; stty -g > before.txt; '$bin/veemodel' 2> errors.txt; \
echo \$? > status.txt; stty -g > after.txt; stty -a > after_all.txt; exec sleep 600"

wait_until "the title screen" 'text_at 9 30 "SLOPING VEE ANTENNA" && text_at 15 35 "Any key ..."'
[ -z "$(row 9 | cut -c1-29 | tr -d ' ')" ] || fail "row 9 has text before column 30"

# Every colour the title screen uses is bright white on blue, in tmux's 256
# colours the cube's nearest: #FFFFFF (231) on #0000AF (19).
colours=$(tmux_cmd capture-pane -p -e -t main | grep -o $'\e\\[[0-9;]*m' | tr -d '\033[m' | sort -u | tr '\n' ' ')
[ "$colours" = "38;5;231 48;5;19 " ] || fail "title screen colours are '$colours', not bright white on blue"

prompt="  Enter Frequency (MHz), Apex Angle (Deg), Wire Diameter (cm)?"
tmux_cmd send-keys -t main Space
wait_until "the first prompt at row 3, column 3" '[ "$(row 3)" = "$prompt" ] && [ "$(non_empty_rows)" -eq 1 ]'

# 28,0,0.2: apex angle 0 is rejected with a beep, then the same prompt alone.
bells_before=$(tr -cd '\a' < raw.log | wc -c)
tmux_cmd send-keys -t main '28,0,0.2' Enter
wait_until "the beep of the rejected entry" '[ "$(tr -cd "\a" < raw.log | wc -c)" -gt "$bells_before" ]'
wait_until "the prompt again on a cleared screen, the reason on row 20" \
  '[ "$(row 3)" = "$prompt" ] && [ "$(row 20)" = "  apex 0: must be above 0 and at most 180" ] && [ "$(non_empty_rows)" -eq 2 ]'

tmux_cmd send-keys -t main C-c
wait_for_file "the end of the program after Ctrl-C" status.txt
wait_for_file "the terminal settings after the program" after_all.txt
[ "$(cat status.txt)" = 130 ] || fail "exit status after Ctrl-C is $(cat status.txt), not 130 (SIGINT)"
cmp -s before.txt after.txt || fail "terminal settings differ after Ctrl-C: $(cat before.txt) -> $(cat after.txt)"
grep -Eq '(^| )icanon( |$)' after_all.txt || fail "icanon is off after the program"
grep -Eq '(^| )echo( |$)' after_all.txt || fail "echo is off after the program"
[ ! -s errors.txt ] || fail "unexpected standard error: $(cat errors.txt)"
# The program's last picture stays on the terminal.
capture > screen.txt
grep -qF "${prompt# }" screen.txt || fail "the prompt is gone from the terminal after the end"
echo "terminal_veemodel: ok"
