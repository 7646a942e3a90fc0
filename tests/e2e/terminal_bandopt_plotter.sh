#!/usr/bin/env bash
# bandopt's G in a real terminal (tmux, 80 x 24): the answers from a file,
# the table, grafix7 run with the band chart, taking the terminal; the key
# that ends its chart is its own, and bandopt's table comes back, drawn
# whole, waiting for its keys; Q then ends bandopt with status 0 and the
# terminal settings as they were.
set -euo pipefail
bin=$(cd "$1" && pwd)
if [ ! -x "$bin/bandopt" ] || [ ! -x "$bin/grafix7" ]; then
  echo "terminal_bandopt_plotter: skipped, bandopt or grafix7 is not built"
  exit 77
fi
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; cat -A "$work/screen.txt" >&2; exit 1; }

printf '12,640,480\r\n' > HDWRE.CFG
printf '14.0,14.35\r\n\r\n5,20,0\r\n13,.005,.2\r\n4,8,4,8\r\n60,60,40\r\n20,80,15,10,4\r\n\r\n' > small.prb
mkdir tty-snapshots
pane_rows=24
start_pane "stty -g > before.txt; SLOPINGVEE_GRAPHICS=symbols SLOPINGVEE_SNAPSHOTS='$work/tty-snapshots' \
'$bin/bandopt' small.prb 2> errors.txt; echo \$? > status.txt; stty -g > after.txt; exec sleep 600"
wait_until "the table" 'grep -qF "G: grafix7 and back" screen.txt'
tmux_cmd send-keys -t main G
wait_until "grafix7's chart (its snapshot)" '[ -s tty-snapshots/grafix7-01.png ]'
wait_until "the chart in the pane" '! grep -qF "G: grafix7 and back" screen.txt'
tmux_cmd send-keys -t main x
wait_until "the table again" 'grep -qF "the 10 best of 88 designs evaluated" screen.txt && grep -qF "G: grafix7 and back" screen.txt'
[ ! -e status.txt ] || fail "bandopt ended after grafix7 (status $(cat status.txt))"
grep -qF 'SWR (model R only)' screen.txt || fail "the table is not whole again"
cmp -s GRAFIX7.DAT SV_BAND1.DAT || fail "GRAFIX7.DAT is not band 1's chart"
tmux_cmd send-keys -t main Q
wait_for_file "the end of bandopt" status.txt
wait_for_file "the terminal settings after the run" after.txt
[ "$(cat status.txt)" = 0 ] || fail "exit status $(cat status.txt)"
cmp -s before.txt after.txt || fail "the terminal settings differ after the run"
[ ! -s errors.txt ] || fail "unexpected standard error: $(cat errors.txt)"
echo "terminal_bandopt_plotter: ok"
