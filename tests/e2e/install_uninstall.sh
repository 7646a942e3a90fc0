#!/usr/bin/env bash
# make install and make uninstall (tools/install-suite, tools/uninstall-suite)
# into a scratch DESTDIR: the programs, the manual pages (readable by man from
# there), README, docs/, the copyright and changelog and an example HDWRE.CFG
# under share/doc/slopingvee, and the suite's nec2c when the build has it;
# apexopt hands over to the installed grafix7 from an unrelated folder; an
# install over an earlier one, then the uninstall leaves the tree empty; a
# file someone put into an installed folder stays, with its folder.
set -euo pipefail
bin=$(cd "$1" && pwd)
build=$(dirname "$bin")
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_tree/tests/e2e/installed_files.bash"
for program in veemodel grafix7 apexopt rinfreq infoscrn veecheck bandopt; do
  [ -x "$bin/$program" ] || { echo "install_uninstall: skipped, $program is not built"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
mkdir "$root" "$work/record"
prefix=/opt/sv-test

fail() { echo "FAIL: $*" >&2; exit 1; }
install_suite() { DESTDIR=$root "$source_tree/tools/install-suite" "$build" "$prefix" "$work/record" > "$work/install.log"; }

install_suite || fail "install: $(cat "$work/install.log")"
installed=$root$prefix
list_installed_files "$source_tree" "$build"
expected=("${installed_files[@]}")
for file in "${expected[@]}"; do [ -f "$installed/$file" ] || fail "not installed: $file"; done
for program in veemodel grafix7 apexopt rinfreq infoscrn veecheck bandopt; do
  [ -x "$installed/bin/$program" ] || fail "$program is not executable"
done
# Nothing but the expected files.
[ "$(cd "$installed" && find . -type f | sed 's|^\./||' | sort)" = "$(printf '%s\n' "${expected[@]}" | sort)" ] \
  || fail "installed files differ: $(cd "$installed" && find . -type f | sort | tr '\n' ' ')"
[ "$(cat "$installed/share/doc/slopingvee/examples/HDWRE.CFG")" = $'12,640,480\r' ] || fail "the example HDWRE.CFG"
cmp -s "$installed/share/doc/slopingvee/README.md" "$source_tree/README.md" || fail "README differs"

# man finds and reads the installed pages.
for page in veemodel.1 grafix7.1 apexopt.1 rinfreq.1 infoscrn.1 veecheck.1 bandopt.1 slopingvee.7; do
  section=${page##*.}
  found=$(MANPATH=$installed/share/man man -w "$section" "${page%.*}") || fail "man does not find $page"
  [ "$found" = "$installed/share/man/man$section/$page.gz" ] || fail "man finds $page at $found"
  warnings=$(MANWIDTH=80 man --warnings -l "$found" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
"$installed/bin/veemodel" --version | grep -qx 'veemodel (sloping-V antenna suite) [0-9.]*' || fail "installed --version"

# The hand-over from the installed place, in a folder of its own. Without
# HDWRE.CFG there, the report names the installed example to copy.
mkdir "$work/run" && cd "$work/run"
status=0
"$installed/bin/grafix7" < /dev/null > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 53 ] || fail "installed grafix7 without HDWRE.CFG: status $status"
[ "$(sed -n 2p errors.txt)" = "HDWRE.CFG holds the charts' screen mode, width, height, for example 12,640,480; \
copy $installed/share/doc/slopingvee/examples/HDWRE.CFG here" ] || fail "the advice: $(cat errors.txt)"
cp "$installed/share/doc/slopingvee/examples/HDWRE.CFG" .
status=0
printf '1\r\n0,998.9\r\n7,14,31\r\nq' | "$installed/bin/apexopt" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "installed apexopt: status $status: $(cat errors.txt)"
grep -qx '\[chart: mode 12, 640 x 480\]' transcript.txt || fail "installed grafix7 showed no chart"
[ "$(wc -l < GRAFIX7.DAT)" -eq 107 ] || fail "GRAFIX7.DAT is not complete"
cd "$work"

# An install over an earlier one; then the uninstall leaves nothing.
install_suite || fail "second install: $(cat "$work/install.log")"
"$source_tree/tools/uninstall-suite" "$work/record" > /dev/null
[ -z "$(ls -A "$root")" ] || fail "left after uninstall: $(cd "$root" && find . | tr '\n' ' ')"
[ ! -e "$work/record/installed_files.txt" ] || fail "the record of the install stays"
status=0
"$source_tree/tools/uninstall-suite" "$work/record" 2> errors.txt || status=$?
[ "$status" -ne 0 ] && grep -q 'nothing to uninstall' errors.txt || fail "a second uninstall did not say so"

# A file of someone else's in an installed folder keeps that folder.
install_suite || fail "third install"
echo mine > "$installed/share/doc/slopingvee/notes.txt"
"$source_tree/tools/uninstall-suite" "$work/record" > /dev/null
[ "$(cd "$root" && find . -type f)" = "./${prefix#/}/share/doc/slopingvee/notes.txt" ] \
  || fail "the uninstall touched a file it did not install: $(cd "$root" && find . -type f)"
[ ! -e "$installed/bin" ] || fail "the emptied bin folder stays"
echo "install_uninstall: ok"
