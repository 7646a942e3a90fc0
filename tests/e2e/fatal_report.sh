#!/usr/bin/env bash
# A fatal error ends veemodel with its report and the error number as exit
# status, in both machines, forced without any test hook:
# - input that runs out at a prompt (pipe machine): Error 62;
# - a folder standing where SV_ELPAT.DAT is to be written (it stops even
#   root, unlike a folder without write permission): Error 75, at the start
#   when the folder is there already, after the dialogue when it appears
#   during it (both machines).
# In pipe mode the report is the last transcript line and is also on
# standard error; on the terminal it is on a new screen line only, and the
# terminal is given back as it was.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"
# veemodel reads the charts' screen set-up before its title screen.
printf '12,640,480\r\n' > HDWRE.CFG

fail() { echo "FAIL: $*" >&2; for f in out.txt err.txt screen.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; cat -A "$f" >&2; }; done; exit 1; }

run_piped() {  # input, expected status
  status=0
  printf "$1" | timeout 30 "$bin/veemodel" > out.txt 2> err.txt || status=$?
  [ "$status" -eq "$2" ] || fail "input '$1' gave exit status $status, not $2"
}

# 1. One Enter passes the title screen; the first prompt then finds no input.
run_piped '\n' 62
[ "$(cat err.txt)" = "Error 62 (input past end)" ] || fail "standard error is not the report"
[ "$(tail -n 1 out.txt)" = "Error 62 (input past end)" ] || fail "the transcript does not end with the report"
tail -n 2 out.txt | head -n 1 | grep -q 'Enter Frequency' || fail "the report is not on the line after the prompt"

# 2. A folder where the pattern file goes is found before the title screen:
# the report and its advice (the folder named), wrapped between words on
# the screen, whole lines on standard error; no key read, nothing written.
dialogue='28,40,.2\n13,.005\n0\n10\n10\n20,30,40\n'
mkdir SV_ELPAT.DAT
run_piped "x$dialogue" 75
[ "$(head -n 1 err.txt)" = "Error 75 (cannot write SV_ELPAT.DAT: not a plain file)" ] || fail "standard error is not the write report"
[ "$(sed -n 2p err.txt)" = "The files are written in the current folder, $work: run it in a folder you may write to." ] \
  || fail "no advice naming the folder on standard error"
[ "$(paste -sd ' ' < out.txt)" = "$(paste -sd ' ' < err.txt)" ] || fail "the transcript is not the report and its advice alone"
[ "$(awk 'length > 80' out.txt | wc -l)" -eq 0 ] || fail "a transcript line is wider than 80"
[ -d SV_ELPAT.DAT ] || fail "the folder in the way was removed"
[ "$(ls -A | sort | tr '\n' ' ')" = "HDWRE.CFG SV_ELPAT.DAT err.txt out.txt " ] || fail "files left behind: $(ls -A)"

# 2b. The folder appears while the dialogue is typed (after the start's
# check): the write after the dialogue reports it.
rmdir SV_ELPAT.DAT
rm -f out.txt err.txt
status=0
{ for _ in $(seq 200); do grep -q 'SLOPING VEE ANTENNA' out.txt 2>/dev/null && break; sleep 0.05; done
  mkdir SV_ELPAT.DAT
  printf "x$dialogue"; } | timeout 30 "$bin/veemodel" > out.txt 2> err.txt || status=$?
[ "$status" -eq 75 ] || fail "a folder made during the dialogue gave exit status $status, not 75"
grep -qx 'Error 75 (cannot write SV_ELPAT.DAT: .*)' err.txt || fail "standard error is not the write report"
[ "$(tail -n 1 out.txt)" = "$(cat err.txt)" ] || fail "the transcript does not end with the report"
[ -d SV_ELPAT.DAT ] || fail "the folder in the way was removed"
rmdir SV_ELPAT.DAT

# 3. The same on the terminal machine: stdin and stdout are the tmux pane.
rm -f out.txt err.txt
start_pane "stty -g > before.txt; '$bin/veemodel' 2> errors.txt; echo \$? > status.txt; \
stty -g > after.txt; exec sleep 600"
wait_until "the title screen" 'text_at 9 30 "SLOPING VEE ANTENNA"'
mkdir SV_ELPAT.DAT
tmux_cmd send-keys -t main Enter
answer() {  # prompt text expected on the screen, the line to type
  wait_until "the prompt '$1'" "grep -qF '$1?' screen.txt"
  tmux_cmd send-keys -t main "$2" Enter
}
answer "Wire Diameter (cm)" "28,40,.2"
answer "conductivity (mhos/m)" "13,.005"
answer "elevation pattern calculation:" "0"
answer "height of feed point (meters)" "10"
answer "height of termination (meters)" "10"
answer "element lengths (meters), in order" "20,30,40"
wait_for_file "the end of the program" status.txt
wait_for_file "the terminal settings after the program" after.txt
capture > screen.txt
[ "$(cat status.txt)" = 75 ] || fail "terminal run exit status $(cat status.txt), not 75"
report_row=$(grep -n '^Error 75 (cannot write SV_ELPAT.DAT: .*)$' screen.txt | cut -d: -f1 || true)
[ -n "$report_row" ] || fail "no report at column 1 of a screen row"
text_at $((report_row - 1)) 32 "Computing ..." || fail "the report is not on the line after 'Computing ...'"
[ ! -s errors.txt ] || fail "the report went to standard error although standard output is a terminal: $(cat errors.txt)"
cmp -s before.txt after.txt || fail "terminal settings differ after the fatal error"
[ -d SV_ELPAT.DAT ] || fail "the folder in the way was removed"
echo "fatal_report: ok"
