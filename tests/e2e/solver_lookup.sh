#!/usr/bin/env bash
# Which NEC-2 solver veecheck runs, through copies of veecheck in a prefix of
# the test's own (PREFIX/bin/veecheck, its solver at
# PREFIX/libexec/slopingvee/nec2c): the suite's solver beside it is taken
# before nec2c on PATH and checked with the ground-fault deck before any
# deck of the design; with no solver anywhere the decks are written and the
# screen says how to build one (53); with only Debian's nec2c on PATH, the
# solver is refused for its ground fault (57), nothing is solved, and the
# check leaves nothing in TMPDIR.
set -euo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

case_name=""
fail() {
  echo "FAIL ($case_name): $*" >&2
  for f in out.txt err.txt uses.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; tail -n 8 "$f" >&2; }; done
  exit 1
}

printf '12,640,480\r\n' > HDWRE.CFG
export SLOPINGVEE_GRAPHICS=none
printf 'x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\nqq13\nqqn\n' | "$bin/veemodel" > /dev/null
mkdir -p prefix/bin tmp
cp "$bin/veecheck" prefix/bin/veecheck

# run_veecheck PATH: the copy of veecheck, with TMPDIR on a folder of the test.
run_veecheck() {
  rm -f SV_NEC* GRAFIX7.DAT
  status=0
  printf 'g' | timeout 60 env PATH="$1" TMPDIR="$work/tmp" prefix/bin/veecheck > out.txt 2> err.txt || status=$?
  [ -z "$(ls -A tmp)" ] || fail "the solver check left $(ls -A tmp) in TMPDIR"
}

case_name="no solver anywhere"
run_veecheck /nonexistent
[ "$status" -eq 53 ] || fail "exit status $status, not 53"
grep -qF 'The NEC-2 solver is missing: no ../libexec/slopingvee/nec2c beside veecheck,' out.txt \
  || fail "the screen does not say which solver is missing"
grep -qF 'make && make install' out.txt || fail "the screen does not say how to build the solver"
grep -q '^Error 53 (no NEC-2 solver (neither ../libexec/slopingvee/nec2c nor nec2c on PATH); decks written' err.txt \
  || fail "no report on standard error"
[ -f SV_NEC3.NEC ] && [ ! -e SV_NEC1.OUT ] && [ ! -e GRAFIX7.DAT ] || fail "decks not written, or a report or chart written"

case_name="only Debian's nec2c on PATH"
debian=/usr/bin/nec2c
if [ ! -x "$debian" ]; then
  echo "solver_lookup: Debian's nec2c is not installed; its refusal is not checked"
else
  # Debian's own answer to the deck, to tell a fixed release from the faulty one.
  (cd tmp && "$debian" -i "$here/../../tools/nec2c/fault-check.nec" -o check.out >/dev/null 2>&1) \
    || fail "Debian's nec2c failed on the ground-fault deck"
  debian_r=$(awk '/ANTENNA INPUT PARAMETERS/ { row = NR + 3 } NR == row { print $7 + 0; exit }' tmp/check.out)
  rm -f tmp/check.out
  if awk -v r="$debian_r" 'BEGIN { exit !(r > 89.9 && r < 90.9) }'; then
    echo "solver_lookup: Debian's nec2c solves the ground-fault deck right (R = $debian_r): its refusal is not checked"
  else
    run_veecheck /usr/bin:/bin
    [ "$status" -eq 57 ] || fail "exit status $status, not 57"
    report=$(cat err.txt)
    for part in "Error 57 (the NEC-2 solver $debian has the ground-wave fault of nec2c 1.3 " \
                "ohms, not 90.4 +j75.8" "fbar in somnec.c" "make && make install" "docs/nec2c-fault.md))"; do
      [[ $report == *"$part"* ]] || fail "the report lacks \"$part\": $report"
    done
    # The screen wraps the report at 80 columns between words: its lines
    # joined by blanks are the report again.
    [ "$(sed -n '/^Error 57 /,$p' out.txt | paste -sd ' ')" = "$report" ] || fail "the transcript does not end with the report"
    [ "$(sed -n '/^Error 57 /,$p' out.txt | awk 'length > 80' | wc -l)" -eq 0 ] || fail "a report line is wider than 80"
    [ -z "$(ls SV_NEC*.OUT GRAFIX7.DAT 2>/dev/null)" ] || fail "a faulty solver's answer was written"
  fi
fi

case_name="the suite's solver before PATH"
suite_solver=$bin/../libexec/slopingvee/nec2c
if [ ! -x "$suite_solver" ]; then
  echo "solver_lookup: skipped the rest, the suite's solver was not built (see README, \"The NEC-2 solver\")"
  exit 77
fi
# Stand-ins that log each deck they are given; the one beside veecheck
# solves with the suite's solver, the one on PATH would fail.
mkdir -p prefix/libexec/slopingvee on-path
cat > prefix/libexec/slopingvee/nec2c <<SCRIPT
#!/bin/sh
echo "beside \$2" >> '$work/uses.txt'
exec '$suite_solver' "\$@"
SCRIPT
cat > on-path/nec2c <<SCRIPT
#!/bin/sh
echo "path \$2" >> '$work/uses.txt'
exit 9
SCRIPT
chmod +x prefix/libexec/slopingvee/nec2c on-path/nec2c
rm -f uses.txt
run_veecheck "$work/on-path:/usr/bin:/bin"
# No grafix7 beside the copy: the run ends at the hand-over, after the table.
[ "$status" -eq 53 ] || fail "exit status $status, not 53 (no grafix7 beside the copy)"
grep -q '^Error 53 (cannot start .*grafix7' err.txt || fail "the run did not reach the hand-over"
grep -Eq '^ +40\.0 ' out.txt || fail "no row for the 40 m leg"
[ "$(head -n 1 uses.txt)" = "beside FAULTCHK.NEC" ] || fail "the solver was not checked first"
! grep -qv '^beside ' uses.txt || fail "the nec2c on PATH was run"
for i in 1 2 3; do grep -qx "beside SV_NEC$i.NEC" uses.txt || fail "SV_NEC$i.NEC was not solved"; done
echo "solver_lookup: ok"
