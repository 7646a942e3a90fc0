#!/usr/bin/env bash
# rinfreq and apexopt through a pipe, handing over to a stand-in for the
# plotter copied beside them (the real plotter has its own script):
# - the key probe as grafix7: the keys after the last prompt's CR LF arrive
#   once each, with nothing lost or doubled across the exec;
# - a recording script as grafix7: exec without a shell, PATH or the
#   current folder, no arguments, the rest of the input untouched, the
#   plotter's exit status as the run's, the data file complete before it;
# - no grafix7 beside the program: the fatal report naming it, and the data
#   file complete on disk.
set -euo pipefail
bin=$(cd "$1" && pwd)
# The tests' own programs (probes, stand-ins) are built apart from the suite's.
test_bin=$(cd "${2:-$1/../test-bin}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; for f in out.txt err.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; cat -A "$f" >&2; }; done; exit 1; }

# The programs beside a stand-in named grafix7, in a folder of their own.
suite=$work/suite
mkdir -p "$suite" run
cp "$bin/apexopt" "$bin/rinfreq" "$suite/"
cd run

run_piped() {  # program, input, expected status
  status=0
  printf "$2" | timeout 60 "$suite/$1" > out.txt 2> err.txt || status=$?
  [ "$status" -eq "$3" ] || fail "$1 with input '$2' gave exit status $status, not $3"
}

# 1. The key probe: prints the keys it reads; 'q' ends it with status 23.
cp "$test_bin/hand_over_probe" "$suite/grafix7"
probe_tail() { sed -n '/^arguments /,$p' out.txt | tr '\n' ' '; }
for line_end in '\r\n' '\n' '\r'; do
  run_piped rinfreq "0.2${line_end}30,60,90${line_end}30,30${line_end}q" 23
  [ "$(probe_tail)" = "arguments 0 variable gone key 113 " ] \
    || fail "rinfreq, line end $(printf %q "$line_end"): the probe read: $(probe_tail)"
  run_piped apexopt "1${line_end}0,10${line_end}7,14,21${line_end}q" 23
  [ "$(probe_tail)" = "arguments 0 variable gone key 113 " ] \
    || fail "apexopt chart 1, line end $(printf %q "$line_end"): the probe read: $(probe_tail)"
done
# A second Enter after the split CR LF is a key of its own.
run_piped apexopt '2\r\n0,30\r\n10,20,40\r\n\r\nq' 23
[ "$(probe_tail)" = "arguments 0 variable gone key 13 key 113 " ] || fail "apexopt chart 2: the probe read: $(probe_tail)"

# 2. A recording stand-in; decoys on PATH, in the current folder and as
# COMSPEC would record "decoy".
cat > "$suite/grafix7" <<'SCRIPT'
#!/bin/sh
echo "$#" > arguments.txt
cp GRAFIX7.DAT seen.dat
cat > rest.txt
exit 7
SCRIPT
mkdir -p "$work/decoys"
for decoy in "$work/decoys/grafix7" ./grafix7 ./GRAFIX7.EXE; do
  printf '#!/bin/sh\necho decoy > decoy.txt\n' > "$decoy"
  chmod +x "$decoy"
done
chmod +x "$suite/grafix7"
status=0
printf '0.2\r\n30,60,90\r\n30,30\r\nrest\r\n' \
  | PATH="$work/decoys:$PATH" COMSPEC="$work/decoys/grafix7" timeout 60 "$suite/rinfreq" > out.txt 2> err.txt \
  || status=$?
[ "$status" -eq 7 ] || fail "the plotter's exit status 7 became $status"
[ ! -e decoy.txt ] || fail "a decoy ran instead of the grafix7 beside rinfreq"
[ "$(cat arguments.txt)" = 0 ] || fail "grafix7 got $(cat arguments.txt) arguments"
[ "$(od -An -c rest.txt | tr -s ' ')" = " \n r e s t \r \n" ] || fail "the rest of the input: $(od -c rest.txt)"
cmp -s seen.dat GRAFIX7.DAT || fail "GRAFIX7.DAT changed after the hand-over"
[ "$(wc -l < seen.dat)" -eq 107 ] || fail "GRAFIX7.DAT was not complete at the hand-over"
[ "$(sed -n 3p seen.dat)" = $'Diameter =  .2 cm   Apex Angles:  30/ 60/ 90 degrees\r' ] || fail "rinfreq header line 3"
[ "$(sed -n 7p seen.dat)" = $' 30.000      650.42      729.44      771.03\r' ] || fail "rinfreq data line: $(sed -n 7p seen.dat)"
[ "$(sed -n 107p seen.dat)" = "$(sed -n 7p seen.dat)" ] || fail "start = stop: the lines differ"
[ "$(tail -c 2 seen.dat | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the file does not end with CR LF"
[ ! -s err.txt ] || fail "unexpected standard error: $(cat err.txt)"
grep -qxF 'Complete:  100 %' out.txt || fail "no progress line of the last point"
rm -f seen.dat rest.txt arguments.txt

status=0
printf '2\n0,30\n10,20,40\n' | timeout 60 "$suite/apexopt" > out.txt 2> err.txt || status=$?
[ "$status" -eq 7 ] || fail "apexopt: the plotter's exit status 7 became $status"
[ "$(sed -n 3p seen.dat)" = $'Lengths:  10/ 20/ 40 meters\r' ] || fail "apexopt chart 2 header line 3"
[ "$(sed -n 7p seen.dat | cut -c1-9)" = '   0.0000' ] || fail "apexopt chart 2 first frequency"
[ "$(wc -l < seen.dat)" -eq 107 ] || fail "apexopt's GRAFIX7.DAT was not complete at the hand-over"

# 3. No grafix7 beside the program.
rm "$suite/grafix7" GRAFIX7.DAT seen.dat rest.txt arguments.txt
run_piped apexopt '1\n0,10\n7,14,21\n' 53
[ "$(cat err.txt)" = "Error 53 (cannot start $suite/grafix7: No such file or directory)" ] \
  || fail "the report does not name the missing plotter: $(cat err.txt)"
# The report wraps at column 80 of the transcript, between words: its
# lines joined by blanks are the report again.
[[ "$(paste -sd ' ' < out.txt)" == *"Complete:  100 % $(cat err.txt)" ]] || fail "the transcript does not end with the report"
[ "$(awk 'length > 80' out.txt | wc -l)" -eq 0 ] || fail "a transcript line is wider than 80"
[ "$(wc -l < GRAFIX7.DAT)" -eq 107 ] || fail "GRAFIX7.DAT is not complete after the failed start"
[ "$(sed -n 2p GRAFIX7.DAT)" = $'Sloping Vee Antenna Optimum Apex Angle vs Element Length\r' ] || fail "apexopt chart 1 title"
leftovers=$(ls -A | grep -v -x -e GRAFIX7.DAT -e out.txt -e err.txt -e grafix7 -e GRAFIX7.EXE -e decoy.txt || true)
[ -z "$leftovers" ] || fail "files left behind: $leftovers"

# A plotter that is there but cannot be run.
printf 'not a program' > "$suite/grafix7"
chmod -x "$suite/grafix7"
run_piped rinfreq '0.2\n30,60,90\n10,20\n' 70
grep -qx "Error 70 (cannot start $suite/grafix7: Permission denied)" err.txt || fail "report for a plotter that cannot run: $(cat err.txt)"
echo "pipe_design_charts: ok"
