#!/usr/bin/env bash
# bandopt's answers through a pipe: a run writes SV_BEST.PRB as the lines
# typed, `bandopt < SV_BEST.PRB` and `bandopt SV_BEST.PRB` repeat it (the
# same SV_BEST.CSV), a file that does not answer every prompt is refused
# with its line and reason (status 5), key E changes one answer and
# searches again, G runs grafix7 and comes back with no key lost or
# doubled, and without HDWRE.CFG the table runs and says so.
set -euo pipefail
bin=$(cd "$1" && pwd)
[ -x "$bin/bandopt" ] || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; for f in transcript.txt errors.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; cat "$f" >&2; }; done; exit 1; }
export SLOPINGVEE_GRAPHICS=none
printf '12,640,480\r\n' > HDWRE.CFG
answers='14.0,14.35\n\n5,20,0\n13,.005,.2\n4,8,4,8\n60,60,40\n20,80,15,10,4\n\n'

status=0
printf "${answers}q" | "$bin/bandopt" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(od -An -c SV_BEST.PRB | tr -s ' \n' ' ')" = \
  " 1 4 . 0 , 1 4 . 3 5 \r \n \r \n 5 , 2 0 , 0 \r \n 1 3 , . 0 0 5 , . 2 \r \n 4 , 8 , 4 , 8 \r \n 6 0 , 6 0 , 4 0 \r \n 2 0 , 8 0 , 1 5 , 1 0 , 4 \r \n \r \n " ] \
  || fail "SV_BEST.PRB: $(od -c SV_BEST.PRB)"
grep -q 'SWR (model R only)' transcript.txt || fail "the model's SWR is not labelled"
cp SV_BEST.CSV typed.csv
cp SV_BEST.PRB answers.prb

# The same answers from the file, through the pipe and named.
status=0
{ cat answers.prb; printf q; } | "$bin/bandopt" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] && cmp -s SV_BEST.CSV typed.csv || fail "bandopt < SV_BEST.PRB: status $status or another SV_BEST.CSV"
status=0
printf 'q' | "$bin/bandopt" answers.prb > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] && cmp -s SV_BEST.CSV typed.csv || fail "bandopt FILE: status $status or another SV_BEST.CSV"
grep -q '^BANDOPT   the answers of answers.prb$' transcript.txt || fail "bandopt FILE does not name its file"
grep -q 'Band 1 (low,high)' transcript.txt && fail "bandopt FILE asked the dialogue"
cmp -s SV_BEST.PRB answers.prb || fail "SV_BEST.PRB after bandopt FILE"

# A file that stops short, and one with a height of 0.
head -c -2 answers.prb > short.prb
sed 's/^4,8,4,8/0,8,4,8/' answers.prb > ground.prb
for f in short.prb ground.prb; do
  status=0
  printf 'q' | "$bin/bandopt" "$f" > transcript.txt 2> errors.txt || status=$?
  [ "$status" -eq 5 ] || fail "$f: exit status $status, not 5"
done
grep -q 'ground.prb line 5: feed heights must be above 0' errors.txt || fail "the reason for ground.prb"
printf 'q' | "$bin/bandopt" short.prb > /dev/null 2> errors.txt || true
grep -q 'short.prb line 8: the file ends before the prompt "Feed line impedance' errors.txt \
  || fail "the reason for short.prb"

# E: answer 5 (the heights) again, its old line Esc-cleared, then Enter on
# the list searches again.
status=0
printf "${answers}e5\n\0334,12,4,12\n\nq" | "$bin/bandopt" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "E: exit status $status"
grep -q '^ 5  Heights (m) feed low,high and termination low,high? 4,8,4,8$' transcript.txt || fail "E's list"
grep -q '^Heights (m) feed low,high and termination low,high? 4,12,4,12$' transcript.txt || fail "E's prompt"
[ "$(grep -c 'the 10 best of' transcript.txt)" -eq 2 ] || fail "E did not search again"
grep -q $'^4,12,4,12\r$' SV_BEST.PRB || fail "SV_BEST.PRB after E"

# G: grafix7 runs with the band chart and takes its own key ("k"); the
# table is back and takes "q". A stand-in shows the keys it gets.
status=0
printf "${answers}gkq" | "$bin/bandopt" > transcript.txt 2> errors.txt || status=$?
if [ -x "$bin/grafix7" ]; then
  [ "$status" -eq 0 ] || fail "G: exit status $status"
  [ "$(grep -c 'the 10 best of' transcript.txt)" -eq 2 ] || fail "the table is not shown again after grafix7"
  cmp -s GRAFIX7.DAT SV_BAND1.DAT || fail "GRAFIX7.DAT is not band 1's chart"
fi
if [ -x "$2/hand_over_probe" ]; then
  mkdir -p probe/bin
  cp "$bin/bandopt" probe/bin/
  cp "$2/hand_over_probe" probe/bin/grafix7
  status=0
  printf "${answers}2kGab\r\nqQ" | probe/bin/bandopt > transcript.txt 2> errors.txt || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status with the stand-in grafix7"
  [ "$(grep '^key ' transcript.txt | tr '\n' ' ')" = "key 97 key 98 key 13 key 113 " ] \
    || fail "the keys grafix7 read: $(grep '^key ' transcript.txt | tr '\n' ' ')"
  grep -qxF 'grafix7 ended with status 23: run grafix7 here to see why' transcript.txt \
    || fail "the table does not say how grafix7 ended"
  rm -rf probe
fi

# No HDWRE.CFG: the table runs, its chart is drawn for 12,640,480, and G
# says grafix7 needs the file.
rm HDWRE.CFG
status=0
printf "${answers}1kgq" | "$bin/bandopt" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "without HDWRE.CFG: exit status $status"
grep -q 'No HDWRE.CFG here: the charts use 12,640,480' transcript.txt || fail "the note on the missing HDWRE.CFG"
grep -q '^\[chart: mode 12, 640 x 480\]' transcript.txt || fail "the chart without HDWRE.CFG"
grep -q 'G: grafix7 needs HDWRE.CFG' transcript.txt || fail "G without HDWRE.CFG"
[ ! -e HDWRE.CFG ] || fail "HDWRE.CFG written"
echo "pipe_bandopt_answers: ok"
