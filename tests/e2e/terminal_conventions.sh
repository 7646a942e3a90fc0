#!/usr/bin/env bash
# What TERM, COLORTERM and NO_COLOR make of veemodel's title screen in a
# real terminal (tmux, 80x25): COLORTERM=truecolor draws the PC's exact
# bright white on blue (#FFFFFF on #0000AA) as 24-bit colours; NO_COLOR
# draws it in the terminal's own colours; TERM=dumb (no cursor addressing)
# gets the transcript, without a single escape sequence, and its keys raw:
# one key with no Enter passes the title, Ctrl-C ends the run with the
# terminal's settings as before.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; capture_colours | cat -A >&2 || true; exit 1; }

printf '12,640,480\r\n' > HDWRE.CFG
# The colour parameters of every SGR sequence in the pane, sorted, unique.
pane_colours() { capture_colours | grep -o $'\e\\[[0-9;]*m' | tr -d '\033[m' | sort -u | tr '\n' ' '; }

# $1: the environment for veemodel; $2: the colours the title must have.
title_colours() {
  start_pane "env $1 '$bin/veemodel' 2> errors.txt; exec sleep 600"
  wait_until "the title screen ($1)" 'text_at 9 30 "SLOPING VEE ANTENNA" && text_at 15 35 "Any key ..."'
  [ "$(pane_colours)" = "$2" ] || fail "title colours with $1 are '$(pane_colours)', not '$2'"
  [ ! -s errors.txt ] || fail "unexpected standard error: $(cat errors.txt)"
  stop_tmux
  rm -f raw.log .logging
}
title_colours "TERM=tmux-256color COLORTERM=truecolor" "38;2;255;255;255 48;2;0;0;170 "
# NO_COLOR wins over COLORTERM; capture-pane -e shows the default colours
# as no sequence at all.
title_colours "TERM=tmux-256color COLORTERM=truecolor NO_COLOR=1" ""

# TERM=dumb: the transcript. The first prompt follows a single Space.
start_pane "trap : INT; stty -g > before.txt; TERM=dumb '$bin/veemodel' 2> errors.txt; echo \$? > status.txt; \
stty -g > after.txt; exec sleep 600"
wait_until "the title in the transcript" 'grep -q "SLOPING VEE ANTENNA" screen.txt'
tmux_cmd send-keys -t main Space
wait_until "the first prompt after one key" 'grep -qF "Enter Frequency (MHz), Apex Angle (Deg), Wire Diameter (cm)?" screen.txt'
tmux_cmd send-keys -t main C-c
wait_for_file "the end of the run" status.txt
wait_for_file "the settings after the run" after.txt
[ "$(cat status.txt)" = 130 ] || fail "TERM=dumb run ended with $(cat status.txt), not 130 (Ctrl-C)"
cmp -s before.txt after.txt || fail "terminal settings differ after the TERM=dumb run"
# Nothing but the transcript: no escape sequence reached the terminal.
if grep -q $'\e' raw.log; then fail "escape sequences in the TERM=dumb output: $(grep -ao $'\e[^a-zA-Z]*[a-zA-Z]' raw.log | sort -u | tr '\n' ' ')"; fi
[ ! -s errors.txt ] || fail "unexpected standard error: $(cat errors.txt)"
echo "terminal_conventions: ok"
