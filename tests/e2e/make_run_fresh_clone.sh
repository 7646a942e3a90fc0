#!/usr/bin/env bash
# `make run` in a fresh copy of the checkout (what git would commit: no build
# trees, no caches), driven through a pipe, as a newcomer would start: it
# builds the whole suite and the solver (only those: no test programs), so
# that apexopt's and rinfreq's charts reach grafix7, and veemodel's run
# followed by veecheck's G reaches grafix7 too. The solver's source cache of
# the build under test is shared through CMAKE_FLAGS (a fresh clone would
# fetch it once from Debian). The build runs JOBS jobs when the caller's
# environment sets it (as the Makefile takes it), else as many as ctest
# reserves for this test (4) or the processors, whichever is fewer: several
# copies at once must not each take the whole machine. Skipped (77) outside
# a git checkout.
set -euo pipefail
bin=$(cd "$1" && pwd)
build=$(dirname "$bin")
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
command -v git >/dev/null && git -C "$source_tree" rev-parse --git-dir >/dev/null 2>&1 \
  || { echo "make_run_fresh_clone: skipped, $source_tree is no git checkout"; exit 77; }
cores=$(nproc 2>/dev/null || echo 1)
jobs=${JOBS:-$((cores < 4 ? cores : 4))}
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "FAIL: JOBS=$jobs is no count of jobs" >&2; exit 1; }
cache=$(sed -n 's/^SLOPINGVEE_NEC2C_CACHE:PATH=//p' "$build/CMakeCache.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clone=$work/clone
mkdir "$clone"

fail() { echo "FAIL: $*" >&2; for f in out.txt err.txt; do [ -f "$work/$f" ] && { echo "--- $f:" >&2; tail -n 30 "$work/$f" >&2; }; done; exit 1; }

# Tracked and new files as they stand, without what git ignores.
(cd "$source_tree" && git ls-files -z --cached --others --exclude-standard \
  | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
  | tar --null -T - -cf -) | tar -xf - -C "$clone"
[ ! -e "$clone/build" ] && [ ! -e "$clone/work" ] || fail "the copy is not fresh"

make_run() {  # program, input
  status=0
  printf "$2" | timeout 600 make -C "$clone" --no-print-directory run PROGRAM="$1" JOBS="$jobs" \
    CMAKE_FLAGS="-DSLOPINGVEE_NEC2C_CACHE=$cache" > "$work/out.txt" 2> "$work/err.txt" || status=$?
  [ "$status" -eq 0 ] || fail "make run PROGRAM=$1: status $status"
}
chart_line='[chart: mode 12, 640 x 480]'

# The first: the whole suite is built, and apexopt's chart reaches grafix7.
make_run apexopt '1\r\n0,998.9\r\n7,14,31\r\nq'
grep -qxF "$chart_line" "$work/out.txt" || fail "apexopt's chart did not reach grafix7"
[ "$(wc -l < "$clone/work/GRAFIX7.DAT")" -eq 107 ] || fail "GRAFIX7.DAT is not complete"
[ "$(cat "$clone/work/HDWRE.CFG")" = $'12,640,480\r' ] || fail "work/HDWRE.CFG"
programs=$(cd "$clone/build/bin" && ls | sort | tr '\n' ' ')
expected=$(cd "$bin" && ls | sort | tr '\n' ' ')
[ "$programs" = "$expected" ] || fail "build/bin holds '$programs', not the programs '$expected'"
for program in veemodel grafix7 apexopt rinfreq infoscrn veecheck; do
  [ -x "$clone/build/bin/$program" ] || fail "$program was not built"
done
[ ! -e "$clone/build/test-bin" ] || [ -z "$(ls -A "$clone/build/test-bin")" ] || fail "make run built the tests"

make_run rinfreq '0.2\n30,60,90\n3,30\nq'
grep -qxF "$chart_line" "$work/out.txt" || fail "rinfreq's chart did not reach grafix7"

if [ -x "$build/libexec/slopingvee/nec2c" ]; then
  [ -x "$clone/build/libexec/slopingvee/nec2c" ] || fail "the solver was not built"
  make_run veemodel 'x28,40,.2\n13,.005\n0\n10\n10\n20,30,40\nkk13\nkkn\n'
  [ -f "$clone/work/SV_ELPAT.DAT" ] || fail "veemodel wrote no SV_ELPAT.DAT"
  # G, the key that ends grafix7's chart, and Q at the table again.
  make_run veecheck 'GxQ'
  grep -qxF "$chart_line" "$work/out.txt" || fail "veecheck's G did not reach grafix7"
else
  echo "make_run_fresh_clone: veecheck's part skipped, this build has no solver"
fi
echo "make_run_fresh_clone: ok"
