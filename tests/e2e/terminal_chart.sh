#!/usr/bin/env bash
# Charts in a real terminal (tmux, an interactive bash with job control),
# drawn as Unicode symbols (SLOPINGVEE_GRAPHICS=symbols) by a small program
# that shows two charts and comes back to text:
# - the chart replaces the text screen, and its snapshot is saved;
# - Ctrl-Z takes the picture away before the shell comes back, fg draws it
#   again; a resize draws it again fitted to the new size;
# - back in text mode the text screen is drawn whole, no symbol left over;
# - a program that ends in graphics mode ends with its text screen shown
#   again; one ended by Ctrl-C while a chart is shown leaves the terminal
#   cleared; both with the terminal's settings as before.
set -euo pipefail
bin=$(cd "$1" && pwd)
# The tests' own programs (probes, stand-ins) are built apart from the suite's.
test_bin=$(cd "${2:-$1/../test-bin}" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; capture | cat -A >&2 || true; exit 1; }

# The chart's frame: its top edge on row 1, its bottom edge on the last row
# of the picture; symbols anywhere at all.
chart_shown() { row 1 | grep -q '▔▔▔▔▔▔▔▔▔▔' && grep -q '▁▁▁▁▁▁▁▁▁▁' screen.txt; }
no_symbols() { ! grep -q '[▔▁▏▕╴╵╶╷╸╺╾]' screen.txt; }
last_row_with_frame() { grep -n '▁▁▁▁▁▁▁▁▁▁' screen.txt | tail -1 | cut -d: -f1; }

mkdir snapshots
start_shell_pane
wait_until "the shell prompt" 'grep -q "^\$" screen.txt'
tmux_cmd send-keys -t main "stty -g > before.txt; export SLOPINGVEE_GRAPHICS=symbols SLOPINGVEE_SNAPSHOTS='$work/snapshots'" Enter
wait_for_file "the settings before the program" before.txt
tmux_cmd send-keys -t main "clear" Enter
tmux_cmd send-keys -t main "'$test_bin/chartprobe' 2> errors.txt" Enter
wait_until "the title" 'text_at 9 30 "CHART PROBE"'

tmux_cmd send-keys -t main x
wait_until "the first chart" 'chart_shown && ! grep -q "CHART PROBE" screen.txt'
[ "$(last_row_with_frame)" = 25 ] || fail "the chart does not fill the 80x25 pane: bottom edge on row $(last_row_with_frame)"
wait_until "the first snapshot" '[ -s snapshots/chartprobe-01.png ]'

tmux_cmd send-keys -t main C-z
wait_until "the shell after Ctrl-Z" 'grep -q "Stopped" screen.txt'
no_symbols || fail "the picture stayed on the terminal while the program is stopped"
tmux_cmd send-keys -t main "fg" Enter
wait_until "the chart again after fg" 'chart_shown && ! grep -q Stopped screen.txt'

resize_pane 100 30
wait_until "the chart fitted to 100x30" '[ "$(last_row_with_frame)" = 30 ]'
resize_pane 80 25
wait_until "the chart fitted to 80x25 again" '[ "$(last_row_with_frame)" = 25 ]'

tmux_cmd send-keys -t main x
wait_until "the second snapshot" '[ -s snapshots/chartprobe-02.png ]'
tmux_cmd send-keys -t main x
wait_until "the text screen again" 'text_at 9 30 "BACK IN TEXT"'
no_symbols || fail "symbols of the chart left on the text screen"
[ "$(non_empty_rows)" -eq 1 ] || fail "stray text beside the text screen"
tmux_cmd send-keys -t main x
tmux_cmd send-keys -t main "echo status \$?; stty -g > after.txt" Enter
wait_until "the end of the program" 'grep -qx "status 0" screen.txt'
wait_for_file "the settings after the program" after.txt
cmp -s before.txt after.txt || fail "the terminal settings differ after the program"
[ ! -s errors.txt ] || fail "standard error: $(cat errors.txt)"

# Ending in graphics mode ('e'): the text screen comes back. Ctrl-C at a
# chart: the terminal is cleared, the shell's prompt at the top.
for ending in "e" "x C-c"; do
  tmux_cmd send-keys -t main "clear" Enter
  # In a subshell that goes on after a Ctrl-C (the program gets the default action).
  tmux_cmd send-keys -t main "(trap : INT; '$test_bin/chartprobe'; echo status \$?; stty -g > after.txt)" Enter
  wait_until "the title" 'text_at 9 30 "CHART PROBE"'
  rm -f after.txt
  if [ "$ending" = e ]; then
    tmux_cmd send-keys -t main e
    wait_until "the end in graphics mode" "grep -qx 'status 0' screen.txt"
    grep -qF "CHART PROBE" screen.txt || fail "the text screen is not shown after the end in graphics mode"
  else
    tmux_cmd send-keys -t main x
    wait_until "the chart before Ctrl-C" 'chart_shown'
    tmux_cmd send-keys -t main C-c
    wait_until "the end by Ctrl-C" "grep -qx 'status 130' screen.txt"
    [ "$(grep -n "status 130" screen.txt | cut -d: -f1)" -le 2 ] \
      || fail "the shell does not go on at the top after Ctrl-C"
  fi
  wait_for_file "the settings after '$ending'" after.txt
  no_symbols || fail "the picture stayed after the program ended with '$ending'"
  cmp -s before.txt after.txt || fail "the terminal settings differ after '$ending'"
done
echo "terminal_chart: ok"
