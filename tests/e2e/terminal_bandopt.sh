#!/usr/bin/env bash
# bandopt in a real terminal (tmux, 80x24): the dialogue, a long search with
# its progress line, Esc stopping it (the grid asked again, nothing
# written), then a search to the table; and Ctrl-C during a long search:
# the program dies of SIGINT, the terminal is given back as it was, and no
# file of a search is written.
set -euo pipefail
bin=$(cd "$1" && pwd)
[ -x "$bin/bandopt" ] || exit 77
work=$(mktemp -d)
pane_columns=80
pane_rows=24
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"
printf '12,640,480\r\n' > HDWRE.CFG
fail() { echo "FAIL: $*" >&2; capture | cat -A >&2 || true; exit 1; }

type_lines() { for line in "$@"; do tmux_cmd send-keys -t main -l "$line"; tmux_cmd send-keys -t main Enter; done; }
dialogue=(7.0,7.3 14.0,14.35 "" 5,20,0 13,.005,.2 4,20,4,20 200,150,100)
# 159 million designs: several seconds even on all cores.
long_grid=10,120,.2,.2,1

start_pane "trap : INT; stty -a > before.txt; SLOPINGVEE_GRAPHICS=none '$bin/bandopt'; echo \$? > status.txt; stty -a > after.txt; exec sleep 600"
wait_until "the first prompt" 'grep -q "Band 1 (low,high)?" screen.txt'
type_lines "${dialogue[@]}" "$long_grid" ""
wait_until "the progress line" 'grep -q "designs, .* s   (Esc stops)" screen.txt'
tmux_cmd send-keys -t main Escape
wait_until "the grid asked again" 'grep -q "search stopped with Esc: nothing written; the grid again" screen.txt'
[ ! -e SV_BEST.CSV ] || fail "a stopped search wrote SV_BEST.CSV"
type_lines "" ""
wait_until "the table" 'grep -q "the 10 best of 3090168 designs evaluated, 6415800 in the grid" screen.txt'
for r in $(seq 24); do [ "$(row "$r" | wc -c)" -le 81 ] || fail "row $r is wider than 80 columns"; done
[ -s SV_BEST.CSV ] || fail "no SV_BEST.CSV after the table"
tmux_cmd send-keys -t main q
wait_for_file "the end" status.txt
[ "$(cat status.txt)" = 0 ] || fail "status $(cat status.txt) after Q"
cmp -s before.txt after.txt || fail "the terminal's settings differ after Q"

# Ctrl-C during a long search.
stop_tmux
rm -f SV_BEST.CSV SV_BEST.KEY SV_BEST.PRB SV_BAND*.DAT status.txt before.txt after.txt raw.log .logging
start_pane "trap : INT; stty -a > before.txt; SLOPINGVEE_GRAPHICS=none '$bin/bandopt'; echo \$? > status.txt; stty -a > after.txt; exec sleep 600"
wait_until "the first prompt" 'grep -q "Band 1 (low,high)?" screen.txt'
type_lines "${dialogue[@]}" "$long_grid" ""
wait_until "the progress line" 'grep -q "(Esc stops)" screen.txt'
tmux_cmd send-keys -t main C-c
wait_for_file "the end after Ctrl-C" status.txt
[ "$(cat status.txt)" = 130 ] || fail "status $(cat status.txt) after Ctrl-C, not 130 (SIGINT)"
cmp -s before.txt after.txt || fail "the terminal's settings differ after Ctrl-C"
[ ! -e SV_BEST.CSV ] && [ ! -e SV_BEST.KEY ] || fail "files written after Ctrl-C"
[ -z "$(ls -A | grep -v -e '^HDWRE.CFG$' -e '^before.txt$' -e '^after.txt$' -e '^status.txt$' -e '^raw.log$' -e '^.logging$' -e '^screen.txt$')" ] \
  || fail "left behind: $(ls -A)"
echo "terminal_bandopt: ok"
