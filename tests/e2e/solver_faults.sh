#!/usr/bin/env bash
# veecheck when its solver dies: a stand-in nec2c first on PATH that kills
# itself with SIGKILL, and one that hangs until the test kills it from
# outside. Each ends veecheck with Error 57 naming the signal and the deck,
# within a bounded time, with the decks written and no report or chart of
# the failed solve.
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

case_name=""
fail() { echo "FAIL ($case_name): $*" >&2; for f in out.txt err.txt; do [ -f "$f" ] && { echo "--- $f:" >&2; tail -n 5 "$f" >&2; }; done; exit 1; }

printf '12,640,480\r\n' > HDWRE.CFG
export SLOPINGVEE_GRAPHICS=none
printf 'x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\nqq13\nqqn\n' | "$bin/veemodel" > /dev/null
mkdir stand-in

# run_veecheck: veecheck with the stand-in first on PATH, bounded by timeout.
run_veecheck() {
  rm -f SV_NEC* GRAFIX7.DAT
  status=0
  printf 'xq' | PATH="$work/stand-in:$PATH" timeout 60 "$bin/veecheck" > out.txt 2> err.txt || status=$?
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
cat > stand-in/nec2c <<'SCRIPT'
#!/bin/sh
kill -KILL $$
SCRIPT
chmod +x stand-in/nec2c
run_veecheck
check_killed 9 Killed

case_name="a solver killed from outside"
cat > stand-in/nec2c <<SCRIPT
#!/bin/sh
echo \$\$ > '$work/solver.pid'
exec sleep 600
SCRIPT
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
echo "solver_faults: ok"
