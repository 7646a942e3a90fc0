#!/usr/bin/env bash
# Ctrl-Z and fg at a chart with veemodel under a wrapper, as under `make
# run`: an interactive bash (tmux) runs `sh -c 'veemodel; echo ...'`. The
# shell reports the job stopped as soon as sh has stopped, while veemodel
# may still be giving the terminal back; fg's SIGCONT must then leave
# veemodel running (not stopped for good), with raw keys and the chart
# drawn again. Several rounds, then the same with SIGCONT ignored from the
# start (trap '' CONT), where fg must still give raw mode back.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  echo "states: $(job_states) flags: $(raw_flags)" >&2
  echo "--- standard error:" >&2; cat errors.txt >&2 || true
  echo "--- the pane shows:" >&2; capture | cat -A >&2 || true
  exit 1
}
raw_flags() { pane_stty | grep -Eo '(^| )-?(icanon|echo)( |$)' | tr -d ' ' | sort | tr '\n' ' '; }
# The process states (T: stopped) of the pane shell's child (sh) and of its
# child (veemodel): "sh-state veemodel-state".
job_states() {
  local shell_pid sh_pid
  shell_pid=$(tmux_cmd display-message -p -t main '#{pane_pid}')
  sh_pid=$(ps -o pid= --ppid "$shell_pid" | head -1 | tr -d ' ')
  [ -n "$sh_pid" ] || return 0
  echo "$(ps -o stat= -p "$sh_pid" | cut -c1) $(ps -o stat= --ppid "$sh_pid" | head -1 | cut -c1)"
}

printf '12,640,480\r\n' > HDWRE.CFG
start_shell_pane
wait_until "the shell prompt" 'grep -q "^\$" screen.txt'

# One run: $1 is what sh does before veemodel.
run_at_chart() {
  local before_veemodel=$1 round
  rm -rf snapshots ended.txt && mkdir snapshots
  tmux_cmd send-keys -t main "clear; SLOPINGVEE_GRAPHICS=symbols SLOPINGVEE_SNAPSHOTS='$work/snapshots' \
sh -c \"trap : INT; $before_veemodel '$bin/veemodel' 2> errors.txt; echo \\\$? > ended.txt\"" Enter
  wait_until "the title screen" 'grep -q "SLOPING VEE ANTENNA" screen.txt'
  tmux_cmd send-keys -t main Enter
  for step in "Wire Diameter (cm)|28,40,.2" "conductivity (mhos/m)|13,.005" \
      "elevation pattern calculation:|0" "height of feed point (meters)|10" \
      "height of termination (meters)|10" "element lengths (meters), in order|20,30,40"; do
    wait_until "the prompt '${step%|*}'" "grep -qF '${step%|*}?' screen.txt"
    tmux_cmd send-keys -t main "${step#*|}" Enter
  done
  wait_until "the first chart (its snapshot)" '[ -s snapshots/veemodel-01.png ]'
  for round in 1 2 3 4 5; do
    tmux_cmd send-keys -t main C-z
    wait_until "sh and veemodel stopped (round $round)" '[ "$(job_states)" = "T T" ]'
    rm -f stopped.txt
    tmux_cmd send-keys -t main "stty -a > stopped.txt" Enter
    wait_for_file "the settings while stopped" stopped.txt
    grep -Eq '(^| )icanon( |$)' stopped.txt && grep -Eq '(^| )echo( |$)' stopped.txt \
      || fail "the terminal is not given back while stopped (round $round)"
    tmux_cmd send-keys -t main "clear; fg" Enter
    wait_until "veemodel running again after fg (round $round)" \
      '[ "$(raw_flags)" = "-echo -icanon " ] && [[ "$(job_states)" != *T* ]]'
    # The chart drawn again over the cleared pane (its block symbols fill
    # the rows), and still running a moment later.
    wait_until "the chart drawn again after fg (round $round)" '[ "$(non_empty_rows)" -ge 20 ]'
    sleep 0.2
    [[ "$(job_states)" != *T* ]] || fail "stopped again after fg (round $round): $(job_states)"
  done
  # Keys reach veemodel: the next chart, then Ctrl-C ends it and sh (which
  # outlives the Ctrl-C) goes on.
  tmux_cmd send-keys -t main k
  wait_until "the second chart (its snapshot)" '[ -s snapshots/veemodel-02.png ]'
  tmux_cmd send-keys -t main C-c
  wait_for_file "the end of the wrapped run" ended.txt
  [ "$(cat ended.txt)" = 130 ] || fail "veemodel ended with $(cat ended.txt), not 130 (Ctrl-C)"
  [ ! -s errors.txt ] || fail "unexpected standard error"
}

run_at_chart ""
run_at_chart "trap '' CONT;"
echo "terminal_wrapper_stop: ok"
