#!/usr/bin/env bash
# make deb's package, built with CPack from this build into a scratch
# folder: its name, version (the programs' own) and the dependencies found
# from the shared libraries; exactly the installed files under /usr (the
# suite's nec2c among them when the build has it); unpacked with dpkg-deb -x
# into a scratch root, a scripted veemodel run and apexopt's hand-over to
# grafix7 from there; and, when lintian is installed, no error from it.
set -euo pipefail
bin=$(cd "$1" && pwd)
build=$(dirname "$bin")
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_tree/tests/e2e/installed_files.bash"
[ -f "$build/CPackConfig.cmake" ] || { echo "debian_package: skipped, $build has no CPack configuration"; exit 77; }
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (make test installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; for f in cpack.log transcript.txt errors.txt lintian.txt; do [ -s "$f" ] && { echo "--- $f:" >&2; tail -n 20 "$f" >&2; }; done; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/packages" > cpack.log 2>&1 || fail "cpack failed"
debs=("$work"/packages/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package: ${debs[*]}"
deb=${debs[0]}

version=$("$bin/veemodel" --version | sed 's/.* //')
[ "$(dpkg-deb -f "$deb" Package)" = slopingvee ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), programs $version"
[ "$(basename "$deb")" = "slopingvee_${version}_$(dpkg --print-architecture).deb" ] || fail "file name $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',' '\n' <<< "$depends" | awk '{print $1}')
for library in libc6 libstdc++6 libpng16-16 libchafa0 libglib2.0-0; do
  grep -qxF "$library" <<< "$depended" || fail "Depends lacks $library: $depends"
done

list_installed_files "$source_tree" "$build"
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' | sort)
[ "$listed" = "$(printf '%s\n' "${installed_files[@]}" | sort)" ] \
  || fail "package files differ: $(diff <(echo "$listed") <(printf '%s\n' "${installed_files[@]}" | sort) | tr '\n' ' ')"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ && $2 != "root/root" {bad = 1} END {exit bad}' || fail "a file not owned by root"

mkdir root
dpkg-deb -x "$deb" root
usr=$work/root/usr
for program in veemodel grafix7 apexopt rinfreq infoscrn veecheck bandopt; do
  file -b "$usr/bin/$program" | grep -q 'ELF.*, stripped' || fail "$program is not a stripped executable"
done

# A scripted veemodel run from the package, with the package's HDWRE.CFG.
mkdir run && cd run
cp "$usr/share/doc/slopingvee/examples/HDWRE.CFG" .
status=0
printf 'x28,40,.2\r\n13,.005\n0\n10\n10\n20,30,40\nkk13\nkkn\n' | "$usr/bin/veemodel" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "packaged veemodel: status $status: $(cat errors.txt)"
grep -qxF '  Input resistance =  692.148 ohms' transcript.txt || fail "no resistance line"
[ "$(sed -n 20p SV_ELPAT.DAT)" = $' 13       9.3356      12.4013      14.2444\r' ] || fail "line 20 of SV_ELPAT.DAT"
[ "$(grep -c '^\[chart: mode 12, 640 x 480\]$' transcript.txt)" -eq 4 ] || fail "not four charts"

# apexopt hands over to the packaged grafix7 beside it.
status=0
printf '1\r\n0,998.9\r\n7,14,31\r\nq' | "$usr/bin/apexopt" > transcript.txt 2> errors.txt || status=$?
[ "$status" -eq 0 ] || fail "packaged apexopt: status $status: $(cat errors.txt)"
[ "$(tail -n 1 transcript.txt)" = '[chart: mode 12, 640 x 480]' ] || fail "no chart of the packaged grafix7"
[ "$(wc -l < GRAFIX7.DAT)" -eq 107 ] || fail "GRAFIX7.DAT is not complete"
cd "$work"

if command -v lintian >/dev/null; then
  status=0
  lintian --fail-on error "$deb" > lintian.txt 2>&1 || status=$?
  ! grep -q '^E: ' lintian.txt || fail "lintian reports errors"
  [ "$status" -eq 0 ] || fail "lintian ended with status $status"
else
  echo "debian_package: lintian is not installed, the package is not linted"
fi
echo "debian_package: ok"
