#!/usr/bin/env bash
# rinfreq and apexopt handing over to the real plotter, built beside them:
# - through a pipe: the exact data file, the plotter's snapshot of the chart,
#   and the key that dismisses the chart taken from the same input (the LF
#   of the last prompt's CR LF is no key: without a further key the plotter
#   finds the input ended);
# - in a terminal (tmux): apexopt to the drawn chart, a key, and back to the
#   shell with status 0 and the terminal settings as they were.
# Skipped (status 77) while the plotter is not built; the snapshot checks
# are skipped while the machines write no snapshots.
set -euo pipefail
bin=$(cd "$1" && pwd)
if [ ! -x "$bin/grafix7" ]; then
  echo "plotter_hand_over: skipped, $bin/grafix7 is not built"
  exit 77
fi
snapshots=yes
if ! grep -qa SLOPINGVEE_SNAPSHOTS "$bin/grafix7"; then
  snapshots=no
  echo "plotter_hand_over: snapshot checks skipped, this build writes no snapshots"
fi
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; for f in out.txt err.txt screen.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; cat -A "$f" >&2; }; done; exit 1; }

printf '12,640,480\r\n' > HDWRE.CFG
export SLOPINGVEE_GRAPHICS=none

run_piped() {  # program, input, expected status
  rm -rf snapshots && mkdir snapshots
  status=0
  printf "$2" | SLOPINGVEE_SNAPSHOTS="$work/snapshots" timeout 60 "$bin/$1" > out.txt 2> err.txt || status=$?
  [ "$status" -eq "$3" ] || fail "$1 with input '$2' gave exit status $status, not $3"
}

# A start frequency equal to the stop frequency would give equal X values,
# which the plotter rejects: the chart runs from 3 to 30 MHz.
for chart in 'rinfreq 0.2\r\n30,60,90\r\n3,30\r\n' 'apexopt 1\r\n0,998.9\r\n7,14,31\r\n' \
             'apexopt 2\r\n0,30\r\n10,20,40\r\n'; do
  program=${chart%% *}
  keys=${chart#* }
  run_piped "$program" "${keys}q" 0
  if [ "$snapshots" = yes ]; then
    [ -s snapshots/grafix7-01.png ] || fail "$program: no snapshot of the drawn chart"
    [ ! -e snapshots/grafix7-02.png ] || fail "$program: the plotter waited for a key twice"
  fi
  [ "$(wc -l < GRAFIX7.DAT)" -eq 107 ] || fail "$program: GRAFIX7.DAT is not 107 lines"
  # Without the key the plotter's wait finds the end of the input.
  run_piped "$program" "$keys" 62
  [ "$snapshots" = no ] || [ -s snapshots/grafix7-01.png ] || fail "$program: no snapshot before the wait"
done
[ "$(sed -n 7p GRAFIX7.DAT)" = $'   0.0000     80.0017     80.0017     80.0017\r' ] || fail "apexopt chart 2 first data line"

# The terminal: apexopt to the drawn chart and back to the shell.
start_pane "stty -g > before.txt; SLOPINGVEE_SNAPSHOTS='$work/tty-snapshots' '$bin/apexopt' 2> errors.txt; \
echo \$? > status.txt; stty -g > after.txt; exec sleep 600"
mkdir -p tty-snapshots
wait_until "the menu" 'grep -qF "Enter number: ?" screen.txt'
tmux_cmd send-keys -t main 1 Enter
wait_until "the length prompt" 'grep -qF "Stop Lengths (meters): ?" screen.txt'
tmux_cmd send-keys -t main 0,10 Enter
wait_until "the frequency prompt" 'grep -qF "Operating Frequencies (MHz): ?" screen.txt'
tmux_cmd send-keys -t main 7,14,21 Enter
end_plotter_in_pane "$snapshots"
echo "plotter_hand_over: ok"
