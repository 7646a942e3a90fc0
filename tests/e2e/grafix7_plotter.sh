#!/usr/bin/env bash
# grafix7 through a pipe and in a terminal:
# - a chart with "ON": its snapshot grafix7-01.png at the wait, and the key
#   from the input ends it with status 0;
# - another settings word: the chart is drawn and the program ends at once,
#   without waiting for input, its chart line last in the transcript;
# - no GRAFIX7.DAT: the report names it (HDWRE.CFG was read first: without
#   that file too, the report names HDWRE.CFG);
# - 37 groups: the count reaches 37 in each of the two passes;
# - grafix7 FILE: that file is drawn (GRAFIX7.DAT need not exist), and its
#   faults name it;
# - a data warning: its text, and status 0 after its key;
# - in tmux: the chart, a key, back at the shell with status 0 and the
#   terminal settings as they were.
# The snapshot checks are skipped while the machines write no snapshots.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
source "$(dirname "$0")/tmux_pane.bash"
trap 'stop_tmux; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; for f in out.txt err.txt screen.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; cat -A "$f" >&2; }; done; exit 1; }

snapshots=yes
if ! grep -qa SLOPINGVEE_SNAPSHOTS "$bin/grafix7"; then
  snapshots=no
  echo "grafix7_plotter: snapshot checks skipped, this build writes no snapshots"
fi

printf '9,640,350\r\n' > HDWRE.CFG
export SLOPINGVEE_GRAPHICS=none

chart() {  # settings word, group count
  printf '.65,.7,8,5,1,1,2,1,3,1,1,1,1,%s\r\nTitle one\r\nTitle two\r\nX caption\r\nY caption\r\nheading\r\n' "$1"
  for ((i = 0; i < $2; i++)); do printf '%d   %d.5   %d   %d\r\n' "$i" "$((i % 7))" "$((i % 5))" "$((i % 3))"; done
}

run_piped() {  # input, expected status
  rm -rf snapshots && mkdir snapshots
  status=0
  printf "$1" | SLOPINGVEE_SNAPSHOTS="$work/snapshots" timeout 20 "$bin/grafix7" > out.txt 2> err.txt || status=$?
  [ "$status" -eq "$2" ] || fail "input '$1' gave exit status $status, not $2"
}

chart ON 20 > GRAFIX7.DAT
run_piped 'q' 0
[ ! -s err.txt ] || fail "a chart wrote to standard error"
if [ "$snapshots" = yes ]; then
  [ -s snapshots/grafix7-01.png ] || fail "no snapshot of the chart"
  [ ! -e snapshots/grafix7-02.png ] || fail "more than one wait"
fi
# Without the key the wait finds the input ended.
run_piped '' 62
grep -q '^Error 62' err.txt || fail "no report of the ended input"

chart OFF 20 > GRAFIX7.DAT
run_piped '' 0
[ ! -e snapshots/grafix7-01.png ] || fail "a chart without ON waited"
# The chart was shown, so the transcript ends with its line.
[ "$(tail -n 1 out.txt)" = '[chart: mode 9, 640 x 350]' ] || fail "no chart line at the end"
[ "$(grep -c '^\[chart' out.txt)" -eq 1 ] || fail "more than one chart line"

chart OFF 37 > GRAFIX7.DAT
run_piped '' 0
[ "$(grep -cx ' 37' out.txt)" -eq 2 ] || fail "the count did not reach 37 in both passes"

printf '.65,.7,8,5,1,1,2,1,1,1,1,1,1,ON\r\na\r\nb\r\nc\r\nd\r\ne\r\n5 1\r\n1 2\r\n9 3\r\n' > GRAFIX7.DAT
run_piped 'q' 0
grep -qxF '                   WARNING!  X data are not monotonic.' out.txt || fail "no warning"
grep -qxF '                             Any key ...' out.txt || fail "no key prompt under the warning"
run_piped '' 62

rm GRAFIX7.DAT
# A named file, in another folder, with GRAFIX7.DAT missing.
mkdir -p other
chart ON 12 > other/SV_CMP1.DAT
status=0
printf 'q' | timeout 20 "$bin/grafix7" other/SV_CMP1.DAT > out.txt 2> err.txt || status=$?
[ "$status" -eq 0 ] || fail "grafix7 other/SV_CMP1.DAT gave exit status $status"
[ "$(grep -cx ' 12' out.txt)" -eq 2 ] || fail "the named file was not read twice"
grep -qx '\[chart: mode 9, 640 x 350\]' out.txt || fail "the named file was not drawn"
status=0
timeout 20 "$bin/grafix7" other/SV_CMP2.DAT < /dev/null > out.txt 2> err.txt || status=$?
[ "$status" -eq 53 ] && [ "$(cat err.txt)" = 'Error 53 (file not found: other/SV_CMP2.DAT)' ] \
  || fail "a missing named file: status $status"
run_piped '' 53
[ "$(cat err.txt)" = 'Error 53 (file not found: GRAFIX7.DAT)' ] || fail "missing data file report"
rm HDWRE.CFG
run_piped '' 53
[ "$(sed -n 1p err.txt)" = 'Error 53 (file not found: HDWRE.CFG)' ] || fail "missing HDWRE.CFG report"
grep -q "^HDWRE.CFG holds the charts' screen mode, width, height, for example 12,640,480 (make run keeps one in work/" \
  err.txt || fail "the report of a missing HDWRE.CFG does not say what the file holds"

# The terminal.
printf '12,640,480\r\n' > HDWRE.CFG
chart ON 20 > GRAFIX7.DAT
mkdir -p tty-snapshots
start_pane "stty -g > before.txt; SLOPINGVEE_SNAPSHOTS='$work/tty-snapshots' '$bin/grafix7' 2> errors.txt; \
echo \$? > status.txt; stty -g > after.txt; exec sleep 600"
end_plotter_in_pane "$snapshots"
echo "grafix7_plotter: ok"
