#!/usr/bin/env bash
# The studio under a real window manager, as on a desktop: it starts with no project and with
# the sample project, is resized by the manager several times and quits with Ctrl+Q. A window
# manager sizes the frame while it comes up, which no bare virtual screen does.
#   window-manager-test.sh BIN_DIR MANAGER SCREENSHOT_DIR   (needs Xvfb, the manager, xdotool, xprop)
set -euo pipefail
if [ -z "${WINDOW_MANAGER_TEST_SCREEN:-}" ]; then
  WINDOW_MANAGER_TEST_SCREEN=1 exec bash "$(dirname "$0")/../../support/run-on-own-display.sh" \
    --window-manager "$2" bash "$0" "$@"
fi
BIN=$1
MANAGER=$2
SHOTS=$3
: "${PRAXEL_SETTINGS_DIR:?}"
rm -rf "$PRAXEL_SETTINGS_DIR"
mkdir -p "$PRAXEL_SETTINGS_DIR"/{user,installation,machine} "$SHOTS"
fail() { echo "FAIL ($MANAGER): $*" >&2; exit 1; }

source "$(dirname "$0")/studio-windows.sh"
alive() { # WHAT
  sleep 1
  kill -0 "$PID" 2>/dev/null || { wait "$PID" || fail "the studio ended with $? after $1"; fail "the studio ended after $1"; }
}

run() { # NAME TITLE-PATTERN [ARGS...]
  local name=$1 title=$2 window
  shift 2
  "$BIN/PraxelStudio" "$@" &
  PID=$!
  window=$(find_frame "$title") || fail "$name: the main window did not come up"
  alive "$name: the start"
  # Sizes a user gives the frame with the manager: smaller, a strip lower than the bars, larger.
  for size in "900 600" "700 120" "1400 900"; do
    xdotool windowsize "$window" $size
    alive "$name: resizing to $size"
  done
  import -window root "$SHOTS/$MANAGER-$name.png"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+q
  for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$PID" 2>/dev/null && { kill "$PID"; fail "$name: Ctrl+Q did not end the studio"; }
  wait "$PID" || fail "$name: the studio ended with $?"
}

run no-project "^Praxel Studio$"
SAMPLE_SOURCE="$BIN/../samples/Invoices"
if [ -f "$SAMPLE_SOURCE/Invoices.zqm" ]; then
  rm -rf "$PRAXEL_SETTINGS_DIR/Sample"
  cp -r "$SAMPLE_SOURCE" "$PRAXEL_SETTINGS_DIR/Sample"
  run sample "^Invoices - Praxel Studio$" "$PRAXEL_SETTINGS_DIR/Sample/Invoices.zqm"
fi
echo "screenshots: $SHOTS/$MANAGER-*.png"
