#!/usr/bin/env bash
# The question to the terminal at start, against a test terminal
# (probe_terminal.cpp) that answers as xterm with sixels (a large and a
# small window), mlterm, kitty, alacritty, not at all, or too late: the
# picture of each kind, within the reported limits and cells; the key typed
# during the exchange taken, and no answer taken as a key; a silent
# terminal not waited for; a program that ends a while after closing the
# terminal waited for.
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
# A wrapper that outlives its terminal: sh closes it once the program has
# ended and exits half a second later. Its end must be waited for, though
# every read of the terminal fails at once by then.
if "$test_bin/probeterminal" xterm wrapper.log /bin/sh -c \
    "'$test_bin/chartprobe' && exec <&- >&- && sleep 0.5" 2> wrapper.err; then
  echo "ok: a wrapper that ends after closing its terminal: $(grep -E '^terminal_read_ended=' wrapper.log)"
else
  echo "FAIL: a wrapper that ends after closing its terminal" >&2
  cat wrapper.log >&2
  status=1
fi
exit $status
