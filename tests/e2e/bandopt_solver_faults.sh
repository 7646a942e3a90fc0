#!/usr/bin/env bash
# bandopt's NEC-2 check when its solver misbehaves, through a copy of
# bandopt in a prefix of the test's own (PREFIX/bin/bandopt, the solver at
# PREFIX/libexec/slopingvee/nec2c): a stand-in that passes the ground-fault
# check with the suite's solver and then, by deck, kills itself, writes a
# garbage report, or leaves one frequency out of a sound report. Each such
# design and band is shown failed (never a number), its frequencies are
# left out of the Touchstone file with a comment and failed in SV_OPT.CSV,
# and the other decks are answered as usual. Without any solver the decks
# are written and the run ends with 53; with only Debian's faulty nec2c it
# ends with 57 before any deck.
set -euo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

case_name=""
fail() {
  echo "FAIL ($case_name): $*" >&2
  for f in out.txt err.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; tail -n 30 "$f" >&2; }; done
  exit 1
}

[ -x "$bin/bandopt" ] || { echo "bandopt_solver_faults: skipped, bandopt not built"; exit 77; }
suite_solver=$bin/../libexec/slopingvee/nec2c
printf '9,640,350\r\n' > HDWRE.CFG
export SLOPINGVEE_GRAPHICS=none
mkdir -p prefix/bin prefix/libexec/slopingvee tmp
cp "$bin/bandopt" prefix/bin/bandopt
stand_in=prefix/libexec/slopingvee/nec2c

# run_bandopt PATH: the small two-band problem, N with 600 ohms, Q, Q.
run_bandopt() {
  rm -f SV_OPT*
  status=0
  printf '24.89,24.99\n28.0,28.5\n\n5,15,0\n13,.005,.2\n8,10,8,10\n30,30,20\n30,60,10,2,2\n600\nN\nqq' \
    | timeout 100 env PATH="$1" TMPDIR="$work/tmp" prefix/bin/bandopt > out.txt 2> err.txt || status=$?
}

case_name="no solver anywhere"
run_bandopt /nonexistent
[ "$status" -eq 53 ] || fail "exit status $status, not 53"
grep -qF 'The NEC-2 solver is missing: no ../libexec/slopingvee/nec2c beside bandopt,' out.txt || fail "no missing-solver screen"
grep -q '^Error 53 (no NEC-2 solver' err.txt || fail "no report on standard error"
[ -f SV_OPT32.NEC ] && [ -f SV_OPT11C.NEC ] && [ -z "$(ls SV_OPT*.OUT SV_OPT*.S1P SV_OPT.CSV 2>/dev/null)" ] \
  || fail "the decks were not written, or a report or result was"

if [ ! -x "$suite_solver" ]; then
  echo "bandopt_solver_faults: skipped the rest, the suite's solver was not built (see README, \"The NEC-2 solver\")"
  exit 77
fi

case_name="only Debian's faulty nec2c"
if [ -x /usr/bin/nec2c ]; then
  (cd tmp && /usr/bin/nec2c -i "$here/../../tools/nec2c/fault-check.nec" -o check.out >/dev/null 2>&1) || true
  debian_r=$(awk '/ANTENNA INPUT PARAMETERS/ { row = NR + 3 } NR == row { print $7 + 0; exit }' tmp/check.out)
  if ! awk -v r="$debian_r" 'BEGIN { exit !(r > 89.9 && r < 90.9) }'; then
    run_bandopt /usr/bin:/bin
    [ "$status" -eq 57 ] || fail "exit status $status, not 57"
    grep -q '^Error 57 (the NEC-2 solver /usr/bin/nec2c has the ground-wave fault' err.txt || fail "no refusal: $(cat err.txt)"
    [ -z "$(ls SV_OPT* 2>/dev/null)" ] || fail "decks or reports written with a faulty solver"
  else
    echo "bandopt_solver_faults: Debian's nec2c is not the faulty one here: its refusal is not checked"
  fi
  rm -f tmp/check.out
fi

case_name="a killed solver, a garbage report, a frequency missing"
# Design 1 on band 1: killed; design 2 on band 1: garbage; design 3 on band
# 1: the sound report without its 24.9 MHz block; every other deck sound.
cat > "$stand_in" <<STANDIN
#!/bin/sh
case "\$2" in
  SV_OPT11.NEC) kill -KILL \$\$ ;;
  SV_OPT21.NEC) printf 'FREQUENCY : garbage\n\001\377 nothing a report holds\n' > "\$4"; exit 0 ;;
  SV_OPT31.NEC)
    "$suite_solver" "\$@" > /dev/null 2>&1 || exit \$?
    cp "\$4" "$work/full.out"
    awk '/FREQUENCY :/ { skip = (\$3 == "2.4900E+01") } !skip' "$work/full.out" > "\$4"
    exit 0 ;;
esac
exec "$suite_solver" "\$@"
STANDIN
chmod +x "$stand_in"
run_bandopt /usr/bin:/bin
[ "$status" -eq 0 ] || fail "exit status $status"
grep -Eq '^ 1   1 +[0-9.]+  NEC-2 failed: nec2c was killed by signal 9 \(Killed\)$' out.txt \
  || fail "design 1 band 1 is not shown killed"
grep -Eq '^ 2   1 +[0-9.]+  NEC-2 failed: its report holds none of the frequencies$' out.txt \
  || fail "design 2 band 1 is not shown failed"
grep -Eq '^ 3   1 +[0-9.]+  NEC-2 failed at 1 of 11 \(24\.9 MHz: not in the report\)' out.txt \
  || fail "design 3 band 1 does not show its missing frequency"
for d in 1 2 3; do
  grep -Eq "^ $d   2 +[0-9.]+ +[0-9.]+ +-?[0-9.]+ " out.txt || fail "design $d band 2 has no numbers"
done
grep -Eq '^   1 +[0-9.]+ failed ' out.txt || fail "design 1's NEC-2 merit is not failed"
[ ! -e SV_OPT11.OUT ] || fail "a report was written for the killed solve"
# Touchstone: the failed frequencies as comments, never as data.
[ "$(grep -c '^! .* MHz left out: NEC-2 failed' SV_OPT1.S1P)" -eq 11 ] || fail "SV_OPT1.S1P does not leave out 11"
[ "$(grep -c '^[0-9]' SV_OPT1.S1P)" -eq 11 ] || fail "SV_OPT1.S1P does not hold band 2's 11 frequencies"
grep -q '^! 24.9 MHz left out: NEC-2 failed (not in the report)' SV_OPT3.S1P || fail "SV_OPT3.S1P lacks its comment"
[ "$(grep -c '^[0-9]' SV_OPT3.S1P)" -eq 21 ] || fail "SV_OPT3.S1P does not hold 21 frequencies"
# The count of the comment lines in its heading, in the singular for one.
grep -q '^! 11 frequencies where NEC-2 failed left out' SV_OPT1.S1P || fail "SV_OPT1.S1P does not count its 11"
grep -q '^! 1 frequency where NEC-2 failed left out' SV_OPT3.S1P || fail "SV_OPT3.S1P does not count its one: $(grep 'where NEC-2' SV_OPT3.S1P)"
grep -q $'^3,1,24.9,failed,,,,,,-\\?[0-9.]*,,,,,\r$' SV_OPT.CSV || fail "SV_OPT.CSV lacks design 3's failed row"
[ "$(grep -c ',failed,' SV_OPT.CSV)" -eq 23 ] || fail "SV_OPT.CSV does not hold 23 failed rows"
[ -z "$(find . -maxdepth 1 -name '.*' -type f)" ] || fail "temporary files left behind"
echo "bandopt_solver_faults: ok"
