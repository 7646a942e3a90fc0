#!/usr/bin/env bash
# apexopt in a real terminal (tmux) handing over to a stand-in for the
# plotter: the terminal settings are given back before the exec (the
# stand-in finds them as the shell had them), without the text that ends a
# program (the cursor moved below the screen, colours reset), so the
# shell's screen never shows between the two programs; the stand-in's exit
# status is the run's. Then `apexopt | tee log` (standard input the
# terminal, standard output a pipe) handing over to the real plotter: the
# terminal is given back before that exec too, so the plotter takes it from
# the shell's settings and `stty -a` after the run is what it was before.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- the pane shows:" >&2; cat -A "$work/screen.txt" >&2; exit 1; }

mkdir suite
cp "$bin/apexopt" suite/
cat > suite/grafix7 <<'SCRIPT'
#!/bin/sh
stty -g > during.txt
printf 'stand-in started\n'
read -r line
exit 5
SCRIPT
chmod +x suite/grafix7

start_pane "stty -g > before.txt; ./suite/apexopt 2> errors.txt; echo \$? > status.txt; exec sleep 600"
wait_until "the menu" 'grep -qF "Enter number: ?" screen.txt'
tmux_cmd send-keys -t main 2 Enter
wait_until "the frequency prompt" 'grep -qF "Stop Frequencies (MHz): ?" screen.txt'
tmux_cmd send-keys -t main 0,30 Enter
wait_until "the lengths prompt" 'grep -qF "Element Lengths (meters): ?" screen.txt'
tmux_cmd send-keys -t main 10,20,40 Enter
wait_for_file "the stand-in's terminal settings" during.txt
cmp -s before.txt during.txt || fail "the terminal was not given back before the exec: $(cat before.txt) -> $(cat during.txt)"
wait_until "the stand-in's line" 'grep -qx "stand-in started" screen.txt'
# The apexopt screen is still there around the stand-in's line: nothing
# cleared it or scrolled it away.
grep -qF "Complete:  100 %" screen.txt || fail "the last picture of apexopt is gone"
# Nothing between apexopt's last picture (its progress row, drawn word by
# word) and the stand-in's text: no cursor shown again, no move to row 25,
# no colour reset, no CAN.
between=$(python3 - "$work/raw.log" <<'PY'
import sys
log = open(sys.argv[1], "rb").read()
end = log.rindex(b"stand-in started")
start = log.rindex(b"Complete:", 0, end)
print(repr(log[start:end]))
PY
)
[[ "$between" == *100* ]] || fail "the progress row before the exec is not at 100: $between"
for leave in '\x1b[?25h' '\x1b[25;1H' '\x1b[0m' '\x18'; do
  [[ "$between" != *"$leave"* ]] || fail "leave text ($leave) written before the exec: $between"
done
tmux_cmd send-keys -t main Enter
wait_for_file "the end of the run" status.txt
[ "$(cat status.txt)" = 5 ] || fail "the stand-in's exit status 5 became $(cat status.txt)"
[ ! -s errors.txt ] || fail "unexpected standard error: $(cat errors.txt)"
[ "$(wc -l < GRAFIX7.DAT)" -eq 107 ] || fail "GRAFIX7.DAT is not complete"
stop_tmux

# 2. Output through tee, input the terminal, the real plotter beside apexopt.
# The plotter takes the terminal in raw mode and gives back what it found:
# had apexopt not given it back first, that would be apexopt's raw mode.
rm -f status.txt raw.log .logging before.txt errors.txt GRAFIX7.DAT
mkdir piped
cp "$bin/apexopt" "$bin/grafix7" piped/
printf '9,640,350\r\n' > HDWRE.CFG
start_pane "stty -a > before.txt; { ./piped/apexopt 2> errors.txt; echo \$? > status.txt; } | tee log.txt; stty -a > after.txt; exec sleep 600"
wait_until "the menu through tee" 'grep -qsF "Enter number: ?" log.txt'
tmux_cmd send-keys -t main 2 Enter
wait_until "the frequency prompt through tee" 'grep -qsF "Stop Frequencies (MHz): ?" log.txt'
tmux_cmd send-keys -t main 0,30 Enter
wait_until "the lengths prompt through tee" 'grep -qsF "Element Lengths (meters): ?" log.txt'
tmux_cmd send-keys -t main 10,20,40 Enter
wait_until "the plotter's chart waiting for its key" 'grep -qsF "[chart: mode 9, 640 x 350]" log.txt'
tmux_cmd send-keys -t main q
wait_for_file "the end of the piped run" status.txt
wait_for_file "the terminal settings after the piped run" after.txt
[ "$(cat status.txt)" = 0 ] || fail "the piped run's exit status $(cat status.txt)"
[ ! -s errors.txt ] || fail "unexpected standard error: $(cat errors.txt)"
cmp -s before.txt after.txt || fail "stty -a after the piped run differs: $(diff before.txt after.txt)"
echo "terminal_hand_over: ok"
