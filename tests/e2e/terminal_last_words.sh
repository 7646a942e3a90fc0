#!/usr/bin/env bash
# The last words stay on the screen (tmux): a program that ends with a fatal
# report leaves it visible above the shell's next line, in a terminal of any
# size: grafix7 in an empty folder (`grafix7; echo rc=$?`) at 80x25, 80x24
# and 60x20 (below 80 x 24 the program shows the size notice while it runs),
# and veemodel without HDWRE.CFG at 80x25 and 80x24.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; cat -A "$work/screen.txt" >&2 || true; exit 1; }

report='Error 53 (file not found: HDWRE.CFG)'

# $1 x $2: the report on a row of its own, rc=53 on a row below it, right
# below the program's last text.
check_last_words() {
  wait_until "rc=53 at $1 x $2" 'grep -qx "rc=53" screen.txt'
  local report_row rc_row
  report_row=$(grep -nx "$report" screen.txt | cut -d: -f1 | tail -1 || true)
  rc_row=$(grep -nx "rc=53" screen.txt | cut -d: -f1 || true)
  [ -n "$report_row" ] || fail "the report is not on the screen at $1 x $2"
  [ "$rc_row" -gt "$report_row" ] || fail "rc=53 on row $rc_row, the report on row $report_row at $1 x $2"
  [ -n "$(row $((rc_row - 1)))" ] || fail "an empty row between the program's text and rc=53 at $1 x $2"
}

for size in 80x25 80x24 60x20; do
  columns=${size%x*} rows=${size#*x}
  mkdir -p "g$size"
  pane_columns=$columns pane_rows=$rows start_pane "cd 'g$size' && '$bin/grafix7'; echo rc=\$?; exec sleep 600"
  check_last_words "$columns" "$rows"
  stop_tmux
  rm -f raw.log .logging
done

# veemodel without HDWRE.CFG: the report comes before the title screen, or
# (where the file is only read for the first chart) after the dialogue.
for size in 80x25 80x24; do
  columns=${size%x*} rows=${size#*x}
  mkdir -p "v$size"
  pane_columns=$columns pane_rows=$rows start_pane "cd 'v$size' && '$bin/veemodel'; echo rc=\$?; exec sleep 600"
  wait_until "the title screen or the report at $size" \
    'grep -q "SLOPING VEE ANTENNA" screen.txt || grep -qx "rc=53" screen.txt'
  if ! grep -qx "rc=53" screen.txt; then
    tmux_cmd send-keys -t main Enter
    for step in "Wire Diameter (cm)|28,40,.2" "conductivity (mhos/m)|13,.005" \
        "elevation pattern calculation:|0" "height of feed point (meters)|10" \
        "height of termination (meters)|10" "element lengths (meters), in order|20,30,40"; do
      wait_until "the prompt '${step%|*}'" "grep -qF '${step%|*}?' screen.txt"
      tmux_cmd send-keys -t main "${step#*|}" Enter
    done
  fi
  check_last_words "$columns" "$rows"
  stop_tmux
  rm -f raw.log .logging
done
echo "terminal_last_words: ok"
