#!/usr/bin/env bash
# A program that shows charts, through a pipe: the transcript has one line
# per chart shown, before its wait, naming the snapshot saved with
# SLOPINGVEE_SNAPSHOTS; the snapshots are PNGs of the chart's size, numbered
# from 01 in the order of the waits; without the variable the lines name no
# file and nothing is saved; a snapshot folder that is not there ends the
# program before it starts, with the report on standard error.
set -euo pipefail
bin=$(cd "$1" && pwd)
# The tests' own programs (probes, stand-ins) are built apart from the suite's.
test_bin=$(cd "${2:-$1/../test-bin}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; for f in transcript.txt errors.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; cat -A "$f" >&2; }; done; exit 1; }

# PNG signature, then the IHDR's width and height.
png_size() { od -An -tx1 -N24 "$1" | tr -d ' \n'; }
expected_png_start=89504e470d0a1a0a0000000d49484452000002800000'01e0'
expected_png_start=${expected_png_start//\'/}

mkdir snapshots
status=0
printf 'xyzw' | SLOPINGVEE_SNAPSHOTS="$work/snapshots" "$test_bin/chartprobe" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
expected='[chart: mode 12, 640 x 480, saved chartprobe-01.png]
[chart: mode 12, 640 x 480, saved chartprobe-02.png]'
[ "$(grep '^\[chart' transcript.txt)" = "$expected" ] || fail "chart lines differ"
[ "$(ls snapshots)" = "$(printf 'chartprobe-01.png\nchartprobe-02.png')" ] || fail "snapshots: $(ls snapshots)"
for png in snapshots/*.png; do
  [ "$(png_size "$png")" = "$expected_png_start" ] || fail "$png is no 640 x 480 PNG: $(png_size "$png")"
done
cmp -s snapshots/chartprobe-01.png snapshots/chartprobe-02.png && fail "the two charts' snapshots are the same"
# The chart lines stand between the title and the text after the charts.
[ "$(grep -n . transcript.txt | cut -d: -f2- | tr '\n' '|')" = \
  "                             CHART PROBE|$(echo "$expected" | tr '\n' '|')                             BACK IN TEXT|" ] \
  || fail "the transcript's order"

# Without snapshots: the same lines without a file, nothing saved.
rm -rf snapshots && mkdir snapshots
printf 'xyzw' | env -u SLOPINGVEE_SNAPSHOTS "$test_bin/chartprobe" > transcript.txt 2> errors.txt || fail "without snapshots"
[ "$(grep -c '^\[chart: mode 12, 640 x 480\]$' transcript.txt)" -eq 2 ] || fail "the lines without snapshots"
[ -z "$(ls snapshots)" ] || fail "snapshots saved without the variable"

# A folder that is not there: error 75 before the title.
status=0
printf 'xyzw' | SLOPINGVEE_SNAPSHOTS="$work/missing" "$test_bin/chartprobe" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 75 ] || fail "exit status $status with a missing folder"
[ "$(cat errors.txt)" = "Error 75 (SLOPINGVEE_SNAPSHOTS: no folder $work/missing)" ] \
  || fail "the report on standard error: $(cat errors.txt)"
[ ! -s transcript.txt ] || fail "the program ran with a missing snapshot folder"
echo "pipe_chart_snapshots: ok"
