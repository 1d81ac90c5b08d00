#!/bin/bash
# run-on-own-display.sh [--window-manager NAME|none] COMMAND [ARGS...]
# Runs a gui test on a virtual screen of its own, so that its windows, key presses and
# screenshots meet no other test's windows while tests run in parallel. The server picks a free
# display number itself (-displayfd), so parallel starts never race for one.
# The screen gets a window manager before the command starts, as a desktop has: it decorates,
# places, sizes and focuses the windows the command shows, so that a test sees what a user sees.
# It is openbox unless --window-manager names another (fluxbox, xfwm4, ...); with none the screen
# is a bare server, for the few commands that must not have a manager (each says why). A whole run
# may take another manager for every command that names none, from PRAXEL_TEST_WINDOW_MANAGER.
set -u
manager=${PRAXEL_TEST_WINDOW_MANAGER:-openbox}
if [ "${1:-}" = "--window-manager" ]; then
  manager=$2
  shift 2
fi
[ "$manager" = none ] && manager=""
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
stop() {
  # A window manager may hang in its own handler of the stop signal (fluxbox was seen to): it
  # gets a moment to end, then it is killed, so that the test never waits on it.
  if [ -n "${wm:-}" ]; then
    kill "$wm" 2>/dev/null
    for _ in $(seq 20); do kill -0 "$wm" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$wm" 2>/dev/null
    wait "$wm" 2>/dev/null
  fi
  [ -n "${bus:-}" ] && kill "$bus" 2>/dev/null
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$scratch"
}
# The server may name its display a moment before it takes connections: nothing starts on it
# until the root window answers. A program started earlier cannot open the display and ends at
# once, which a test then reports as a window that never came up.
for _ in $(seq 100); do
  DISPLAY=":$display" xprop -root >/dev/null 2>&1 && break
  sleep 0.05
done
if [ -n "$manager" ]; then
  # The manager keeps its settings in a home of its own, so that none of the user's are read or
  # written. It is ready once it has announced itself on the root window, and is started again
  # should it still find no server.
  mkdir -p "$scratch/home"
  session=()
  if [ "$manager" = xfwm4 ]; then
    # xfwm4 reads its settings from a settings service on the session bus, as in a desktop
    # session, and ends at once without one: it gets a bus of its own, ended with the screen
    # (the service ends with it). No accessibility bus is started for it: its helpers would
    # outlive the screen.
    bus_info=$(HOME="$scratch/home" dbus-daemon --session --fork --print-address=1 --print-pid=1 2>"$scratch/bus.log")
    session=(DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<<"$bus_info")" NO_AT_BRIDGE=1)
    bus=$(sed -n 2p <<<"$bus_info")
  fi
  ready=""
  for _ in 1 2 3; do
    env HOME="$scratch/home" DISPLAY=":$display" "${session[@]}" "$manager" >"$scratch/wm.log" 2>&1 &
    wm=$!
    for _ in $(seq 200); do
      kill -0 "$wm" 2>/dev/null || break
      DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { ready=1; break; }
      sleep 0.05
    done
    [ -n "$ready" ] && break
    # Alive but silent: starting another would only give the screen two managers.
    kill -0 "$wm" 2>/dev/null && break
  done
  if [ -z "$ready" ]; then
    echo "run-on-own-display: the window manager $manager did not start: $(cat "$scratch/wm.log")" >&2
    stop
    exit 1
  fi
fi
DISPLAY=":$display" "$@"
rc=$?
stop
exit $rc
