#!/usr/bin/env bash
# Scripts as people write them: a last line without its line end, the empty
# line after the input resistance in the transcript, lengths whose phase
# the model cannot compute (asked again), and a terminal on standard output
# with a pipe on standard input (still the transcript, not the terminal
# machine).
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- transcript:" >&2; cat transcript.txt >&2 || true; exit 1; }
run() {  # input, expected status
  status=0
  printf "$1" | timeout 30 "$bin/veemodel" > transcript.txt 2> errors.txt || status=$?
  [ "$status" -eq "$2" ] || fail "input '$1' gave status $status, not $2: $(cat errors.txt)"
}
# The charts read the screen set-up; each pattern has two charts (polar,
# then XY), each waiting for a key.
printf '9,640,350\r\n' > HDWRE.CFG
chart_keys=kk
dialogue="x28,40,.2\\n13,.005\\n0\\n10\\n10\\n20,30,40\\n${chart_keys}"

# The answer n without a line end still ends the run.
run "${dialogue}13\n${chart_keys}n" 0
grep -qxF '                        Another Run (Y/N)? n' transcript.txt || fail "the last answer is not in the transcript"
# The take-off 13 without a line end is taken; the end of input then comes
# at the azimuth chart's wait.
run "${dialogue}13" 62
grep -qxF '  Take-Off Angle for Azimuth Pattern? 13' transcript.txt || fail "the unterminated 13 was lost"
[ -f SV_AZPAT.DAT ] || fail "no azimuth file for the unterminated take-off"
# The resistance line is followed by its empty line.
grep -A1 -xF '  Input resistance =  692.148 ohms' transcript.txt | sed -n 2p | grep -qx '' \
  || fail "no empty line after the input resistance"

# Lengths whose phase the model cannot compute are refused at their prompt
# and asked again; the run then goes on with the next answer.
for lengths in '1e4933,1e4933,1e4933' '20,30,1e5000' '20,30,1e308'; do
  run "x28,40,.2\n13,.005\n0\n10\n10\n${lengths}\n20,30,40\n${chart_keys}13\n${chart_keys}n\n" 0
  [ "$(grep -c '^  Three radiating element lengths (meters), in order? ' transcript.txt)" -eq 2 ] \
    || fail "$lengths not asked again"
  grep -qxF '  Three radiating element lengths (meters), in order? 20,30,40' transcript.txt \
    || fail "the lengths after $lengths were not taken"
  grep -q 'L= 20.0/ 30.0/ 40.0 m' SV_ELPAT.DAT || fail "SV_ELPAT.DAT not of the accepted lengths after $lengths"
done
[ "$(ls -A | grep -c '^\.SV_')" -eq 0 ] || fail "temporary files left: $(ls -A)"

# Standard input a pipe, standard output the tmux terminal: the transcript.
printf "${dialogue}13\n${chart_keys}n\n" > input.txt
start_pane "cat input.txt | '$bin/veemodel' 2> errors.txt; echo \$? > status.txt; exec sleep 600"
wait_for_file "the end of the piped run" status.txt
[ "$(cat status.txt)" = 0 ] || fail "piped run to a terminal: status $(cat status.txt): $(cat errors.txt)"
capture > screen.txt
grep -qxF '                        Another Run (Y/N)? n' screen.txt || { cat screen.txt >&2; fail "no transcript on the terminal"; }
grep -q $'\e\\[' raw.log && fail "terminal sequences sent although standard input is a pipe"
echo "pipe_script_edges: ok"
