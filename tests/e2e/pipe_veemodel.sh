#!/usr/bin/env bash
# veemodel driven through a pipe: a scripted run of the worked example leaves
# both pattern files and a transcript with the resistance and INFO lines;
# typing slips in the script are refused with their reasons and leave the
# same files.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; echo "--- transcript:" >&2; cat transcript.txt >&2 || true; exit 1; }

# The charts read the screen set-up; each pattern has two charts (polar,
# then XY), each waiting for a key.
printf '9,640,350\r\n' > HDWRE.CFG
chart_key=kk

status=0
printf "x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\n${chart_key}13\n${chart_key}n\n" | "$bin/veemodel" >transcript.txt 2>errors.txt || status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat errors.txt)"

grep -qxF '  Input resistance =  692.148 ohms' transcript.txt || fail "no resistance line"
grep -qxF '  INFO:  At  0  deg Azimuth, maximum gain is at  13  deg Take-Off angle' transcript.txt \
  || fail "no INFO line with take-off 13"
grep -qxF '  Enter Frequency (MHz), Apex Angle (Deg), Wire Diameter (cm)? 28,40,.2' transcript.txt \
  || fail "the typed line is not echoed after its prompt"

[ -f SV_ELPAT.DAT ] || fail "SV_ELPAT.DAT missing"
[ -f SV_AZPAT.DAT ] || fail "SV_AZPAT.DAT missing"
[ "$(wc -l <SV_ELPAT.DAT)" -eq 187 ] || fail "SV_ELPAT.DAT does not have 187 lines"
[ "$(wc -l <SV_AZPAT.DAT)" -eq 187 ] || fail "SV_AZPAT.DAT does not have 187 lines"
[ "$(sed -n 20p SV_ELPAT.DAT)" = $' 13       9.3356      12.4013      14.2444\r' ] || fail "line 20 of SV_ELPAT.DAT: $(sed -n 20p SV_ELPAT.DAT | od -c | head -3)"
[ "$(sed -n 52p SV_ELPAT.DAT)" = $' 45       1.0805     -10.7556      -1.1275\r' ] || fail "line 52 of SV_ELPAT.DAT"

# A second run through "y" overwrites both files; the transcript shows the
# first prompt again.
status=0
printf "x28,40,.2\n13,.005\n0\n10\n10\n20,30,40\n${chart_key}13\n${chart_key}y\n7,90,.2\n13,.005\n30\n3\n15\n20,30,40\n${chart_key}38\n${chart_key}N\n" \
  | "$bin/veemodel" >transcript.txt 2>errors.txt || status=$?
[ "$status" -eq 0 ] || fail "second script: exit status $status: $(cat errors.txt)"
[ "$(grep -c 'Enter Frequency' transcript.txt)" -eq 2 ] || fail "the run did not start again"
grep -q 'F=   7.0 Mhz' SV_ELPAT.DAT || fail "SV_ELPAT.DAT was not rewritten by the second run"

# Typing slips are refused with their reasons in the transcript, each
# followed by the prompt again; the next line answers it, and the files are
# those of the run without the slips.
printf "x28,40,.2\n13,.005\n0\n10\n10\n20,30,40\n${chart_key}13\n${chart_key}n\n" | "$bin/veemodel" > /dev/null
cp SV_ELPAT.DAT clean_elpat.dat
cp SV_AZPAT.DAT clean_azpat.dat
status=0
printf "x28,40,0,2\n28,40,.2\n13;.005\n13,.005\nnan\n0\nten\n10\n1O\n10\n40,30,20\n20,30,40\n${chart_key}13\n${chart_key}n\n" \
  | "$bin/veemodel" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "slips script: exit status $status: $(cat errors.txt)"
for reason in '3 values asked, 4 typed (a decimal comma? use a point)' \
              'not a number: "13;.005" (separate the values with commas)' 'not a number: "nan"' \
              'not a number: "ten"' 'not a number: "1O" (the letter O for a zero?)' 'lengths must not fall: 40, 30, 20'; do
  grep -qxF "  $reason" transcript.txt || fail "no reason '$reason' in the transcript"
done
[ "$(grep -c 'Enter Frequency' transcript.txt)" -eq 2 ] || fail "the first prompt is not asked again once"
cmp -s SV_ELPAT.DAT clean_elpat.dat || fail "SV_ELPAT.DAT differs from the run without slips"
cmp -s SV_AZPAT.DAT clean_azpat.dat || fail "SV_AZPAT.DAT differs from the run without slips"

# Input that ends at a prompt is a fatal report, never a hang.
status=0
printf 'x28,40,.2\n' | timeout 20 "$bin/veemodel" >transcript.txt 2>errors.txt || status=$?
[ "$status" -eq 62 ] || fail "input past end gave status $status"
grep -q '^Error 62' errors.txt || fail "no report on standard error: $(cat errors.txt)"
echo "pipe_veemodel: ok"
