#!/usr/bin/env bash
# veemodel reads HDWRE.CFG before its title screen: without the file, or
# with mode 0 (the text mode) or 3 (no such graphics mode) in it, the run
# ends at once with the report the first chart would give and the line on
# what the file holds; no key is taken, no title shown, no file written.
# Through a pipe (the report also on standard error) and in a terminal
# (tmux; the terminal given back as it was).
set -euo pipefail
bin=$(cd "$1" && pwd)
[ -x "$bin/veemodel" ] || { echo "veemodel_hardware_config: skipped, veemodel is not built"; exit 77; }
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

case_name=""
fail() { echo "FAIL ($case_name): $*" >&2; for f in out.txt err.txt screen.txt; do [ -s "$f" ] && { echo "--- $f:" >&2; cat -A "$f" >&2; }; done; exit 1; }

advice="HDWRE.CFG holds the charts' screen mode, width, height, for example 12,640,480 \
(make run keeps one in work/, make install puts one in PREFIX/share/doc/slopingvee/examples/)"
# name | content of HDWRE.CFG ("-": no file) | status | report
cases=(
  "no file|-|53|Error 53 (file not found: HDWRE.CFG)"
  "mode 0|0,640,480|5|Error 5 (illegal function call: HDWRE.CFG selects screen mode 0, the text mode)"
  "mode 3|3,720,348|5|Error 5 (illegal function call: HDWRE.CFG selects screen mode 3, no such mode)"
)
prepare() {  # content
  rm -rf run && mkdir run
  [ "$1" = - ] || printf '%s\r\n' "$1" > run/HDWRE.CFG
  (cd run && find . -printf '%p %s %T@\n' | sort) > files-before.txt
}
check_folder() {
  (cd run && find . -printf '%p %s %T@\n' | sort) > files-after.txt
  cmp -s files-before.txt files-after.txt || fail "files written: $(cd run && ls -A)"
}

for entry in "${cases[@]}"; do
  IFS='|' read -r name content expected_status report <<< "$entry"
  case_name="pipe, $name"
  prepare "$content"
  status=0
  printf 'x28,40,.2\n13,.005\n0\n10\n10\n20,30,40\nkk13\nkkn\n' \
    | (cd run && timeout 20 "$bin/veemodel") > out.txt 2> err.txt || status=$?
  [ "$status" -eq "$expected_status" ] || fail "exit status $status, not $expected_status"
  # The transcript's rows are the screen's 80 columns: the advice runs on
  # over several (blanks and line ends are not compared).
  [ "$(tr -d ' \n' < out.txt)" = "$(printf '%s%s' "$report" "$advice" | tr -d ' ')" ] \
    || fail "the transcript is not the report alone"
  [ "$(cat err.txt)" = "$report"$'\n'"$advice" ] || fail "standard error is not the report"
  check_folder
done

for entry in "${cases[@]}"; do
  IFS='|' read -r name content expected_status report <<< "$entry"
  case_name="terminal, $name"
  prepare "$content"
  rm -f status.txt before.txt after.txt errors.txt raw.log
  start_pane "stty -g > before.txt; cd run && '$bin/veemodel' 2> ../errors.txt; echo \$? > ../status.txt; \
cd .. && stty -g > after.txt; exec sleep 600"
  wait_for_file "the end of the program" status.txt
  wait_for_file "the terminal settings after the program" after.txt
  # The pane with what scrolled off its top when the program gave the
  # terminal back (the cursor goes below the screen for the shell's prompt).
  tmux_cmd capture-pane -p -S - -t main > screen.txt
  [ "$(cat status.txt)" = "$expected_status" ] || fail "exit status $(cat status.txt), not $expected_status"
  report_row=$(grep -nxF "$report" screen.txt | cut -d: -f1 || true)
  [ -n "$report_row" ] || fail "no report on the screen"
  # The advice runs on over the rows under the report (80 columns; where
  # they break is the report's wrapping, so blanks are not compared).
  shown_advice=$(for ((r = report_row + 1; r <= report_row + 3; r++)); do row "$r"; done | tr -d ' \n')
  [ "$shown_advice" = "$(printf '%s' "$advice" | tr -d ' ')" ] || fail "the lines under the report: $shown_advice"
  ! grep -qa "SLOPING VEE" raw.log || fail "the title screen was shown"
  [ ! -s errors.txt ] || fail "standard error, though standard output is a terminal: $(cat errors.txt)"
  cmp -s before.txt after.txt || fail "the terminal settings differ afterwards"
  check_folder
  stop_tmux
done
echo "veemodel_hardware_config: ok"
