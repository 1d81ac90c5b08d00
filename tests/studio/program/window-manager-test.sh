#!/usr/bin/env bash
# The studio under a real window manager, as on a desktop: it starts with no project and with
# the sample project, is resized by the manager several times and quits with Ctrl+Q; with the
# sample project, a property sheet opened from the menu answers its keys. A window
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

sheet_window() { # LAYOUT-NAME
  xdotool search --onlyvisible --name "^Properties: $1\$" 2>/dev/null | head -1 || true
}

# A modeless sheet opened from the menu with the keyboard takes the keyboard at once, its first
# field (the layout's name) the focus, with no click: Escape closes it; a name typed there and
# Return apply it (OK), and the sheet opens again under the new name. The change is saved, so
# that Ctrl+Q asks nothing afterwards.
sheet_keys() { # FRAME-WINDOW
  local sheet step name key
  for step in Template:Escape Template:Return Keys:Escape; do
    name=${step%:*}
    key=${step#*:}
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    # Layout > Layout Properties: the menu by its mnemonic, its first item by Home (two items
    # share the "P", and the menu remembers the last one chosen) and Return.
    xdotool key --clearmodifiers alt+l
    sleep 0.5
    xdotool key Home
    sleep 0.3
    xdotool key Return
    sheet=""
    for _ in $(seq 50); do
      sheet=$(sheet_window "$name")
      [ -n "$sheet" ] && break
      sleep 0.1
    done
    [ -n "$sheet" ] || { import -window root "$SHOTS/$MANAGER-no-sheet.png"; fail "Layout Properties from the keyboard showed no sheet of $name (before $key)"; }
    sleep 0.5
    [ "$key" = Return ] && xdotool type --delay 30 "Keys"
    xdotool key "$key"
    for _ in $(seq 30); do
      [ -z "$(sheet_window "$name")" ] && break
      sleep 0.1
    done
    [ -n "$(sheet_window "$name")" ] &&
      { import -window root "$SHOTS/$MANAGER-sheet-$key.png"; fail "$key did not reach the sheet opened from the menu"; }
    alive "$key in the layout's sheet"
  done
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+s
  sleep 1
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
  [ "$name" = sample ] && sheet_keys "$window"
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
