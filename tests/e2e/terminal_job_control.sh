#!/usr/bin/env bash
# Ctrl-Z and fg with veemodel in a real terminal (tmux, an interactive bash
# with job control): while stopped the shell has its terminal back (the same
# `stty -a` as before the program, its own colours, a visible cursor); after
# fg the screen is drawn again cell for cell and keys are raw again, at the
# title screen and in the middle of a typed entry.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"
# veemodel reads the charts' screen set-up before its title screen.
printf '12,640,480\r\n' > HDWRE.CFG

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; capture | cat -A >&2 || true; exit 1; }
raw_flags() { pane_stty | grep -Eo '(^| )-?(icanon|echo|ixon)( |$)' | tr -d ' ' | sort | tr '\n' ' '; }

start_shell_pane
wait_until "the shell prompt" 'grep -q "^\$" screen.txt'
tmux_cmd send-keys -t main "stty -a > before.txt" Enter
wait_for_file "the settings before the program" before.txt
# The program alone on its command line: bash goes on with a list when a
# job of it stops.
tmux_cmd send-keys -t main "clear" Enter
tmux_cmd send-keys -t main "'$bin/veemodel' 2> errors.txt" Enter

# Ctrl-Z then fg: the shell gets the terminal as it was, the program gets it
# back with the same picture. $1 names the place, $2 what must be shown.
stop_and_continue() {
  local place=$1 shown=$2
  wait_until "$place" "$shown"
  [ "$(raw_flags)" = "-echo -icanon -ixon " ] || fail "keys are not raw at $place: $(raw_flags)"
  capture_colours > picture_before.txt
  rm -f stopped.txt
  tmux_cmd send-keys -t main C-z
  wait_until "the shell after Ctrl-Z at $place" 'grep -q "Stopped" screen.txt'
  tmux_cmd send-keys -t main "stty -a > stopped.txt; echo SHELL-TEXT" Enter
  wait_for_file "the settings while stopped" stopped.txt
  wait_until "the shell's echo" 'grep -qx "SHELL-TEXT" screen.txt'
  cmp -s before.txt stopped.txt || fail "stty -a while stopped at $place differs: $(diff before.txt stopped.txt)"
  # The shell's own text carries no colour of the program.
  capture_colours | grep -qx 'SHELL-TEXT' || fail "the shell's text is coloured: $(capture_colours | grep SHELL-TEXT | cat -v)"
  tmux_cmd send-keys -t main "fg" Enter
  wait_until "the redrawn screen after fg at $place" "$shown && ! grep -q SHELL-TEXT screen.txt"
  sleep 0.3  # let a late redraw land before the comparison
  capture_colours > picture_after.txt
  cmp -s picture_before.txt picture_after.txt || fail "the screen after fg at $place differs: $(diff picture_before.txt picture_after.txt)"
  [ "$(raw_flags)" = "-echo -icanon -ixon " ] || fail "keys are not raw after fg at $place: $(raw_flags)"
}

stop_and_continue "the title screen" 'text_at 9 30 "SLOPING VEE ANTENNA"'
# One key leaves the title: raw again.
tmux_cmd send-keys -t main Space
wait_until "the first prompt" 'grep -qF "Wire Diameter (cm)?" screen.txt'

tmux_cmd send-keys -t main "28,4"
stop_and_continue "a half-typed entry" 'grep -qF "Wire Diameter (cm)? 28,4" screen.txt'
# The entry goes on where it stood; no key was lost or echoed by the terminal.
tmux_cmd send-keys -t main "0,.2" Enter
wait_until "the ground prompt" 'grep -qF "conductivity (mhos/m)?" screen.txt'
grep -qF "Wire Diameter (cm)? 28,40,.2" screen.txt || fail "the entry was not completed as typed"

tmux_cmd send-keys -t main C-c
# The status of fg is the program's.
tmux_cmd send-keys -t main "echo \$? > status.txt" Enter
wait_for_file "the end of the program" status.txt
[ "$(cat status.txt)" = 130 ] || fail "exit status $(cat status.txt) after Ctrl-C"
tmux_cmd send-keys -t main "stty -a > after.txt" Enter
wait_for_file "the settings after the program" after.txt
cmp -s before.txt after.txt || fail "stty -a after the program differs"
echo "terminal_job_control: ok"
