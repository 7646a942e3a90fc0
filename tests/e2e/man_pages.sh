#!/usr/bin/env bash
# The manual pages in man/: one in section 1 for each program and
# slopingvee(7); each read by man without a warning; and each program's page
# names every file and environment variable its --help names, so that the
# two do not drift apart.
set -euo pipefail
bin=$(cd "$1" && pwd)
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
command -v man >/dev/null || { echo "FAIL: man is not installed (make test installs man-db)" >&2; exit 1; }
programs=(veemodel grafix7 apexopt rinfreq infoscrn veecheck bandopt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

expected=$(printf 'man/%s.1\n' "${programs[@]}"; echo man/slopingvee.7)
[ "$(cd "$source_tree" && ls man/* | sort)" = "$(sort <<< "$expected")" ] \
  || fail "the pages in man/ are $(cd "$source_tree" && ls man | tr '\n' ' ')"

for page in "$source_tree"/man/*; do
  name=$(basename "$page")
  for warnings in --warnings --warnings=all; do
    MANWIDTH=80 man "$warnings" -l "$page" > "$work/$name.txt" 2> "$work/warnings.txt" || fail "man $name failed"
    [ ! -s "$work/warnings.txt" ] || fail "man $warnings -l $name: $(cat "$work/warnings.txt")"
  done
  grep -q "^       ${name%.*} - " "$work/$name.txt" || fail "$name: NAME does not start with ${name%.*}"
done

for program in "${programs[@]}"; do
  [ -x "$bin/$program" ] || { echo "man_pages: $program not built, its --help is not compared"; continue; }
  rendered=$work/$program.1.txt
  for option in -h --help --version; do
    grep -qF -- "$option" "$rendered" || fail "$program.1 does not name $option"
  done
  help=$("$bin/$program" --help)
  for word in $(grep -oE '\b([A-Z0-9_]+\.(CFG|DAT|NEC|OUT)|SLOPINGVEE_[A-Z_]+)\b' <<< "$help" | sort -u); do
    grep -qF "$word" "$rendered" || fail "$program.1 does not name $word, which its --help names"
  done
  grep -qF "man -l man/$program.1" <<< "$help" || fail "$program --help does not say where its page is"
done
echo "man_pages: ok"
