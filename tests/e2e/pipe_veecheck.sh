#!/usr/bin/env bash
# veecheck driven through a pipe after a scripted veemodel run, with the
# suite's solver beside it: the table, the decks and reports of both
# segmentations, the chart files, one chart of a length, and grafix7 run with
# the overview and back to the table (or, while grafix7 is not built, the
# clear report that it cannot be started); the keys that go to grafix7 and
# back, through a stand-in; then the run without a pattern file.
# (The runs without a solver or with a faulty one: solver_lookup.sh.)
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- transcript:" >&2; cat transcript.txt >&2 || true; cat errors.txt >&2 || true; exit 1; }

if [ ! -x "$bin/../libexec/slopingvee/nec2c" ]; then
  echo "pipe_veecheck: skipped, the suite's solver was not built (see README, \"The NEC-2 solver\")"
  exit 77
fi
# The plotter reads the screen set-up before its chart.
printf '9,640,350\r\n' > HDWRE.CFG
# One key for each chart of veemodel's two patterns (polar, then XY).
printf 'x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\nkk13\nkkn\n' | "$bin/veemodel" >/dev/null
cp SV_ELPAT.DAT pattern.keep

# "3" shows the 40 m chart, "k" ends it; "g" runs grafix7, "1" is for
# grafix7's own wait (were it handed back to veecheck, it would show the
# first length's chart, and the input would end in its wait), and "q" ends
# veecheck at its table again.
status=0
printf '3kg1q' | "$bin/veecheck" >transcript.txt 2>errors.txt || status=$?
grep -qF '     (m) Model NEC-2 Diff     Model   NEC-2    Diff   Model R NEC-2 R      jX' transcript.txt \
  || fail "no table heading"
grep -Eq '^    40\.0    13 .*  14\.24 ' transcript.txt || fail "no row for the 40 m leg with the model's 13 deg, 14.24 dBi"
for i in 1 2 3; do
  for deck in "SV_NEC$i" "SV_NEC${i}C"; do
    [ -f "$deck.NEC" ] || fail "$deck.NEC missing"
    grep -q 'RADIATION PATTERNS' "$deck.OUT" || fail "$deck.OUT is no nec2c report"
  done
  grep -q '1/40 wavelength' "SV_NEC$i.NEC" && grep -q '1/20 wavelength' "SV_NEC${i}C.NEC" \
    || fail "SV_NEC$i.NEC and SV_NEC${i}C.NEC are not the fine and the coarse deck"
  [ "$(sed -n 1p "SV_CMP$i.DAT")" = $'.65,.7,8,5,1,1,0,1,2,1,1,1,1,ON\r' ] || fail "SV_CMP$i.DAT settings line"
done
grep -q 'L=  40.0 m' SV_CMP3.DAT || fail "SV_CMP3.DAT does not name its length"
grep -q 'NEC-2 failed' transcript.txt && fail "a solve of the worked example failed"
[ "$(sed -n 1p GRAFIX7.DAT)" = $'.65,.6,8,5,1,1,0,1,6,1,1,1,1,ON\r' ] || fail "GRAFIX7.DAT settings line"
[ "$(wc -l <GRAFIX7.DAT)" -eq 187 ] || fail "GRAFIX7.DAT does not have 187 lines"
if [ -x "$bin/grafix7" ]; then
  [ "$status" -eq 0 ] || fail "exit status $status after grafix7"
  # The table at the start, after the 40 m chart and after grafix7's chart.
  [ "$(grep -c '     (m) Model NEC-2 Diff' transcript.txt)" -eq 3 ] || fail "the table is not shown again after grafix7"
  [ "$(grep -c '^\[chart: mode 9, 640 x 350\]' transcript.txt)" -eq 2 ] || fail "not two charts (40 m, grafix7's)"
  [ ! -s errors.txt ] || fail "standard error: $(cat errors.txt)"
else
  [ "$status" -eq 53 ] || fail "exit status $status without grafix7"
  grep -q '^Error 53 (cannot start .*grafix7' errors.txt || fail "no report that grafix7 cannot be started"
fi
ls -a | grep -q '^\.SV_\|^\.GRAFIX7' && fail "a temporary file was left behind"

# The keys grafix7 gets and what comes back: a stand-in that prints each key
# it reads and ends (status 23) at "q", beside a copy of veecheck, with the
# solver where veecheck looks for it. The CR LF it reads is one Enter; the
# key after its "q" is veecheck's again.
if [ -x "$2/hand_over_probe" ]; then
  mkdir -p probe/bin probe/libexec/slopingvee
  cp "$bin/veecheck" probe/bin/
  cp "$2/hand_over_probe" probe/bin/grafix7
  ln -s "$bin/../libexec/slopingvee/nec2c" probe/libexec/slopingvee/nec2c
  status=0
  printf 'Gab\r\nqQ' | probe/bin/veecheck >transcript.txt 2>errors.txt || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status with the stand-in grafix7"
  [ "$(grep '^key ' transcript.txt | tr '\n' ' ')" = "key 97 key 98 key 13 key 113 " ] \
    || fail "the keys grafix7 read: $(grep '^key ' transcript.txt | tr '\n' ' ')"
  grep -qx 'arguments 0' transcript.txt && grep -qx 'variable gone' transcript.txt \
    || fail "grafix7 was not started alone, or kept the keyboard's variable"
  grep -qxF '  grafix7 ended with status 23: run grafix7 here to see why' transcript.txt \
    || fail "the table does not say how grafix7 ended"
  [ "$(grep -c '     (m) Model NEC-2 Diff' transcript.txt)" -eq 2 ] || fail "the table is not shown again"
  rm -rf probe
fi

# Esc after the table ends the run, the chart files in place.
rm -f GRAFIX7.DAT SV_CMP*.DAT
status=0
printf '\033' | "$bin/veecheck" >transcript.txt 2>errors.txt || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after Esc: $(cat errors.txt)"
[ -f GRAFIX7.DAT ] && [ -f SV_CMP3.DAT ] || fail "the chart files are not written before the keys"

# No pattern file: file not found, nothing written.
rm -f SV_ELPAT.DAT SV_NEC*.NEC GRAFIX7.DAT
status=0
printf 'x' | "$bin/veecheck" >transcript.txt 2>errors.txt || status=$?
[ "$status" -eq 53 ] || fail "exit status $status without SV_ELPAT.DAT"
grep -q '^Error 53 (file not found: SV_ELPAT.DAT)' errors.txt || fail "no report naming SV_ELPAT.DAT: $(cat errors.txt)"
[ "$(sed -n 2p errors.txt)" = "SV_ELPAT.DAT is written by veemodel: run veemodel in this folder first, then veecheck" ] \
  || fail "the report does not say where SV_ELPAT.DAT comes from: $(cat errors.txt)"
[ ! -f SV_NEC1.NEC ] || fail "a deck was written without a pattern file"
echo "pipe_veecheck: ok"
