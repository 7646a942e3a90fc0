#!/usr/bin/env bash
# veecheck when its solver dies: a copy of veecheck whose solver (beside it,
# in libexec/slopingvee) is a stand-in that passes the ground-fault check
# with the suite's solver and then kills itself with SIGKILL, or hangs until
# the test kills it from outside. Each ends veecheck with Error 57 naming the
# signal and the deck, within a bounded time, with the decks written and no
# report or chart of the failed solve. A solver killed during the check
# itself ends it the same way, naming the check, before any deck.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

case_name=""
fail() { echo "FAIL ($case_name): $*" >&2; for f in out.txt err.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; tail -n 5 "$f" >&2; }; done; exit 1; }

suite_solver=$bin/../libexec/slopingvee/nec2c
if [ ! -x "$suite_solver" ]; then
  echo "solver_faults: skipped, the suite's solver was not built (see README, \"The NEC-2 solver\")"
  exit 77
fi
printf '12,640,480\r\n' > HDWRE.CFG
export SLOPINGVEE_GRAPHICS=none
printf 'x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\nqq13\nqqn\n' | "$bin/veemodel" > /dev/null
mkdir -p prefix/bin prefix/libexec/slopingvee
cp "$bin/veecheck" prefix/bin/veecheck
stand_in=prefix/libexec/slopingvee/nec2c

# write_stand_in BODY: the solver beside the copy of veecheck; the check's
# deck goes to the suite's solver, every other deck to BODY.
write_stand_in() {
  { printf '#!/bin/sh\n[ "$2" = FAULTCHK.NEC ] && exec %s "$@"\n' "'$suite_solver'"; printf '%s\n' "$1"; } > "$stand_in"
  chmod +x "$stand_in"
}

# run_veecheck: the copy of veecheck, bounded by timeout.
run_veecheck() {
  rm -f SV_NEC* GRAFIX7.DAT
  status=0
  printf 'xq' | timeout 60 prefix/bin/veecheck > out.txt 2> err.txt || status=$?
}

check_killed() {  # signal number, signal description
  [ "$status" -eq 57 ] || fail "exit status $status, not 57"
  [ "$(cat err.txt)" = "Error 57 (nec2c was killed by signal $1 ($2) while solving SV_NEC1.NEC)" ] \
    || fail "the report does not name the signal and the deck: $(cat err.txt)"
  [ "$(tail -n 1 out.txt)" = "$(cat err.txt)" ] || fail "the transcript does not end with the report"
  for i in 1 2 3; do [ -s "SV_NEC$i.NEC" ] || fail "SV_NEC$i.NEC was not written"; done
  [ ! -e SV_NEC1.OUT ] && [ ! -e GRAFIX7.DAT ] || fail "a report or chart was written for the failed solve"
  [ -z "$(find . -maxdepth 1 -name '.*' -type f)" ] || fail "temporary files left behind"
}

case_name="a solver that kills itself"
write_stand_in 'kill -KILL $$'
run_veecheck
check_killed 9 Killed

case_name="a solver killed from outside"
write_stand_in "echo \$\$ > '$work/solver.pid'; exec sleep 600"
rm -f solver.pid
# The test kills the stand-in as soon as it runs.
( for try in $(seq 300); do
    if [ -s solver.pid ]; then kill -TERM "$(cat solver.pid)"; exit 0; fi
    sleep 0.1
  done ) &
killer=$!
run_veecheck
wait "$killer" || fail "the stand-in never started"
check_killed 15 Terminated

case_name="a solver killed during its check"
printf '#!/bin/sh\nkill -KILL $$\n' > "$stand_in"
run_veecheck
[ "$status" -eq 57 ] || fail "exit status $status, not 57"
[ "$(cat err.txt)" = "Error 57 (checking the NEC-2 solver $(pwd -P)/$stand_in with its ground-fault deck: \
nec2c was killed by signal 9 (Killed) while solving FAULTCHK.NEC)" ] || fail "the report does not name the check: $(cat err.txt)"
[ -z "$(ls SV_NEC* GRAFIX7.DAT FAULTCHK.* 2>/dev/null)" ] || fail "a deck, report or chart was written"
echo "solver_faults: ok"
