#!/usr/bin/env bash
# veecheck's G in a real terminal (tmux, 80 x 24): grafix7 runs with the
# overview and takes the terminal; the key that ends its chart is its own,
# and veecheck's table comes back, drawn whole, waiting for its keys; Q then
# ends veecheck with status 0 and the terminal settings as they were.
# Skipped (77) without the suite's solver.
set -euo pipefail
bin=$(cd "$1" && pwd)
if [ ! -x "$bin/../libexec/slopingvee/nec2c" ] || [ ! -x "$bin/grafix7" ]; then
  echo "terminal_veecheck_plotter: skipped, the solver or grafix7 is not built"
  exit 77
fi
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; cat -A "$work/screen.txt" >&2; exit 1; }

printf '12,640,480\r\n' > HDWRE.CFG
printf 'x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\nkk13\nkkn\n' | "$bin/veemodel" > /dev/null
mkdir tty-snapshots
pane_rows=24
start_pane "stty -g > before.txt; SLOPINGVEE_GRAPHICS=symbols SLOPINGVEE_SNAPSHOTS='$work/tty-snapshots' \
'$bin/veecheck' 2> errors.txt; echo \$? > status.txt; stty -g > after.txt; exec sleep 600"
wait_until "the table" 'grep -qF "G: all six in grafix7" screen.txt'
tmux_cmd send-keys -t main G
wait_until "grafix7's chart (its snapshot)" '[ -s tty-snapshots/grafix7-01.png ]'
wait_until "the chart in the pane" '! grep -qF "Design values as rounded" screen.txt'
tmux_cmd send-keys -t main x
wait_until "the table again" 'grep -qF "Design values as rounded in SV_ELPAT.DAT" screen.txt && grep -qF "G: all six in grafix7" screen.txt'
[ ! -e status.txt ] || fail "veecheck ended after grafix7 (status $(cat status.txt))"
grep -qF '    40.0    13   13     0     14.24' screen.txt || fail "the table is not whole again"
tmux_cmd send-keys -t main Q
wait_for_file "the end of veecheck" status.txt
wait_for_file "the terminal settings after the run" after.txt
[ "$(cat status.txt)" = 0 ] || fail "exit status $(cat status.txt)"
cmp -s before.txt after.txt || fail "the terminal settings differ after the run"
[ ! -s errors.txt ] || fail "unexpected standard error: $(cat errors.txt)"
echo "terminal_veecheck_plotter: ok"
