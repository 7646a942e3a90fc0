#!/usr/bin/env bash
# Every way a program can end in a real terminal (tmux) gives the terminal
# back as it found it: Ctrl-C at a prompt and during infoscrn's timed page,
# SIGTERM and SIGHUP from outside, a fatal error, a hand-over to a plotter
# that is not there, and the signals again while grafix7 shows its chart. After each: the exit status tells what ended the run,
# `stty -a` in the same pane is what it was before, the cursor is visible
# and text printed afterwards carries no colour of the program.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"
# veemodel reads the charts' screen set-up before its title screen.
printf '12,640,480\r\n' > HDWRE.CFG

case_name=""
fail() {
  echo "FAIL ($case_name): $*" >&2
  echo "--- the pane shows:" >&2
  capture | cat -A >&2 || true
  [ -f errors.txt ] && { echo "--- standard error:" >&2; cat errors.txt >&2; }
  exit 1
}

# Start `program` (a path) in a fresh pane from a plain sh that survives
# Ctrl-C itself; the program's pid goes to pid.txt, its status to status.txt.
start_case() {
  case_name=$1
  stop_tmux
  rm -f raw.log .logging before.txt after.txt status.txt pid.txt errors.txt
  start_pane "trap : INT; stty -a > before.txt; sh -c 'echo \$\$ > pid.txt; exec \"\$0\"' '$2' 2> errors.txt; \
echo \$? > status.txt; stty -a > after.txt; echo AFTER-TEXT; exec sleep 600"
  wait_for_file "the program's pid" pid.txt
}

# After the program ended with `expected_status`: the terminal as it was.
check_given_back() {
  local expected_status=$1
  wait_for_file "the end of the program" status.txt
  wait_for_file "the settings after the program" after.txt
  wait_until "the text after the program" 'grep -qx AFTER-TEXT screen.txt'
  [ "$(cat status.txt)" = "$expected_status" ] || fail "exit status $(cat status.txt), not $expected_status"
  cmp -s before.txt after.txt || fail "stty -a after the program differs: $(diff before.txt after.txt)"
  [ "$(tmux_cmd display-message -p -t main '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden"
  # tmux writes the default colours (39, 49) where a row changes from coloured cells.
  local after_line
  after_line=$(capture_colours | grep AFTER-TEXT | sed -e $'s/\e\\[\\(0\\|39\\|49\\)\\?m//g')
  [ "$after_line" = AFTER-TEXT ] || fail "text after the program is coloured: $(capture_colours | grep AFTER-TEXT | cat -v)"
}

# Type the veemodel dialogue up to the azimuth prompt.
veemodel_to_azimuth_prompt() {
  wait_until "the title screen" 'text_at 9 30 "SLOPING VEE ANTENNA"'
  tmux_cmd send-keys -t main Space
  wait_until "the first prompt" 'grep -qF "Wire Diameter (cm)?" screen.txt'
  tmux_cmd send-keys -t main "28,40,.2" Enter
  wait_until "the ground prompt" 'grep -qF "(mhos/m)?" screen.txt'
  tmux_cmd send-keys -t main "13,.005" Enter
  wait_until "the azimuth prompt" 'grep -qF "calculation:?" screen.txt'
  # Half an entry typed: the program is inside its line editor.
  tmux_cmd send-keys -t main "4"
  wait_until "the typed digit" 'grep -qF "calculation:? 4" screen.txt'
}

# 1. Signals at a veemodel prompt: Ctrl-C from the keyboard, SIGTERM and
#    SIGHUP sent to the program alone. The status is 128 + the signal.
for signal in INT TERM HUP; do
  start_case "SIG$signal at a prompt" "$bin/veemodel"
  veemodel_to_azimuth_prompt
  if [ "$signal" = INT ]; then
    tmux_cmd send-keys -t main C-c
  else
    kill -s "$signal" "$(cat pid.txt)"
  fi
  check_given_back $((128 + $(kill -l "$signal")))
done

# 2. Ctrl-C and SIGTERM while infoscrn shows its page (cursor hidden, timed wait).
for signal in INT TERM; do
  start_case "SIG$signal during infoscrn's wait" "$bin/infoscrn"
  wait_until "the page" 'grep -qF "good listening" screen.txt'
  if [ "$signal" = INT ]; then
    tmux_cmd send-keys -t main C-c
  else
    kill -s "$signal" "$(cat pid.txt)"
  fi
  check_given_back $((128 + $(kill -l "$signal")))
done

# 3. A fatal error: the elevation file cannot replace a folder of its name.
# The folder is made after the start's check of the files, so that the
# write after the dialogue fails.
start_case "a fatal error" "$bin/veemodel"
wait_until "the title screen" 'text_at 9 30 "SLOPING VEE ANTENNA"'
mkdir SV_ELPAT.DAT
veemodel_to_azimuth_prompt
tmux_cmd send-keys -t main BSpace 0 Enter
for answer in 10 10 20,30,40; do
  tmux_cmd send-keys -t main "$answer" Enter
done
check_given_back 75
grep -q '^Error 75 (cannot write SV_ELPAT.DAT' screen.txt || fail "no report on the screen"
rmdir SV_ELPAT.DAT

# 4. The hand-over to a plotter that is not beside apexopt.
mkdir suite
cp "$bin/apexopt" suite/
start_case "no plotter beside apexopt" "$work/suite/apexopt"
wait_until "the menu" 'grep -qF "Enter number: ?" screen.txt'
tmux_cmd send-keys -t main 2 Enter
wait_until "the frequency prompt" 'grep -qF "Stop Frequencies (MHz): ?" screen.txt'
tmux_cmd send-keys -t main 0,30 Enter
wait_until "the lengths prompt" 'grep -qF "Element Lengths (meters): ?" screen.txt'
tmux_cmd send-keys -t main 10,20,40 Enter
check_given_back 53
grep -qF "Error 53 (cannot start $work/suite/grafix7" screen.txt || fail "no report naming the plotter"
[ "$(wc -l < GRAFIX7.DAT)" -eq 107 ] || fail "GRAFIX7.DAT is not complete"
# 5. Ctrl-C, SIGTERM and SIGHUP while grafix7 waits for its key with the
#    chart shown as symbols: the chart is cleared away as well.
printf '12,640,480\r\n' > HDWRE.CFG
export SLOPINGVEE_GRAPHICS=symbols
symbol_rows() { grep -c '[▔▁▏▕╴╵╶╷╸╺╾]' screen.txt || true; }
chart_shown() { [ "$(symbol_rows)" -ge 10 ]; }
for signal in INT TERM HUP; do
  start_case "SIG$signal at a chart" "$bin/grafix7"
  wait_until "the chart" 'chart_shown'
  if [ "$signal" = INT ]; then
    tmux_cmd send-keys -t main C-c
  else
    kill -s "$signal" "$(cat pid.txt)"
  fi
  check_given_back $((128 + $(kill -l "$signal")))
  [ "$(symbol_rows)" -eq 0 ] || fail "the chart stayed on the terminal"
done
echo "terminal_signals: ok"
