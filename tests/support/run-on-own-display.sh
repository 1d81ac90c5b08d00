#!/bin/bash
# run-on-own-display.sh COMMAND [ARGS...]
# Runs a gui test on a virtual screen of its own, so that its windows, key presses and
# screenshots meet no other test's windows while tests run in parallel. The server picks a free
# display number itself (-displayfd), so parallel starts never race for one.
set -u
scratch=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/log" &
server=$!
for _ in $(seq 200); do
  [ -s "$scratch/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
display=$(head -1 "$scratch/display" 2>/dev/null)
if [ -z "$display" ]; then
  echo "run-on-own-display: the virtual screen did not start: $(cat "$scratch/log")" >&2
  kill "$server" 2>/dev/null
  rm -rf "$scratch"
  exit 1
fi
DISPLAY=":$display" "$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$scratch"
exit $rc
