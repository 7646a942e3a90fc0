#!/usr/bin/env bash
# The question to the terminal at start, against a test terminal
# (probe_terminal.cpp) that answers as xterm with sixels (a large and a
# small window), mlterm, kitty, alacritty, not at all, or too late: the
# picture of each kind, within the reported limits and cells; the key typed
# during the exchange taken, and no answer taken as a key; a silent
# terminal not waited for.
set -euo pipefail
bin=$(cd "$1" && pwd)
# The tests' own programs (probes, stand-ins) are built apart from the suite's.
test_bin=$(cd "${2:-$1/../test-bin}" && pwd)
[ -x "$test_bin/probeterminal" ] && [ -x "$test_bin/chartprobe" ] || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
for persona in xterm xterm-small mlterm kitty alacritty silent late; do
  if "$test_bin/probeterminal" "$persona" "$persona.log" "$test_bin/chartprobe" 2> "$persona.err"; then
    echo "ok: $persona: $(grep -E '^(mode|picture_px|picture_cells|picture_rows|probe_ms)=' "$persona.log" | tr '\n' ' ')"
  else
    echo "FAIL: $persona" >&2
    cat "$persona.log" >&2
    status=1
  fi
done
exit $status
