#!/usr/bin/env bash
# Starts the studio twice on fresh settings, as after an installation, and checks what it keeps.
# Screenshots of the main frame and of the File menu with the recent projects go to SCREENSHOT_DIR.
# It runs on a virtual screen of its own, so that keys and screenshots meet no other test's windows.
#   program-test.sh BIN_DIR SCREENSHOT_DIR        (needs Xvfb, xdotool and ImageMagick)
set -euo pipefail
if [ -z "${PROGRAM_TEST_SCREEN:-}" ]; then
  PROGRAM_TEST_SCREEN=1 exec bash "$(dirname "$0")/../../support/run-on-own-display.sh" bash "$0" "$@"
fi
BIN=$1
SHOTS=$2
: "${PRAXEL_SETTINGS_DIR:?}"
rm -rf "$PRAXEL_SETTINGS_DIR"
mkdir -p "$PRAXEL_SETTINGS_DIR"/{user,installation,machine} "$SHOTS"
SAMPLES="$PRAXEL_SETTINGS_DIR/samples"
mkdir -p "$SAMPLES/Invoices"
: > "$SAMPLES/Invoices/invoices.zqm"
USER_HIVE="$PRAXEL_SETTINGS_DIR/user/user.settings"

cat > "$PRAXEL_SETTINGS_DIR/machine/machine.settings" <<HIVE
[SOFTWARE\\Orvane\\Kestrum\\10.0\\InstallationInfo]
"DateTime" = "2026-12-14 08:00:00"
"ProductVersion" = "10.0.2417"
HIVE
cat > "$PRAXEL_SETTINGS_DIR/installation/installation.settings" <<HIVE
[Software\\Orvane\\PraxelStudio\\10.0\\Shell]
"DemoSamplesPath" = "$SAMPLES"
HIVE

fail() { echo "FAIL: $*" >&2; exit 1; }
value() { # SECTION NAME: a value of the user hive
  awk -v section="[Software\\\\Orvane\\\\PraxelStudio\\\\10.0\\\\$1]" -v name="\"$2\"" '
    $0 == section { inside = 1; next } /^\[/ { inside = 0 }
    inside && index($0, name) == 1 { sub(/^[^=]*= *"/, ""); sub(/"$/, ""); print }' "$USER_HIVE"
}

# The first visible window whose title matches, waited for up to 30 seconds. A search that meets
# a window going away (the splash) fails with an X error: it is simply tried again.
find_window() { # TITLE-PATTERN
  local found
  for _ in $(seq 300); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

source "$(dirname "$0")/studio-windows.sh"

start() {
  "$BIN/PraxelStudio" &
  PID=$!
  WINDOW=$(find_frame "^Praxel Studio$") || fail "the main window did not come up"
  # The whole screen, for the screenshots.
  xdotool windowmove "$WINDOW" 0 0 windowsize "$WINDOW" 100% 100%
  sleep 1
}
quit() { # Exit from the keyboard, then the process must end by itself.
  xdotool key --clearmodifiers ctrl+q
  for _ in $(seq 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$PID" 2>/dev/null && { kill "$PID"; fail "Exit did not end the studio"; }
  wait "$PID" || fail "the studio ended with $?"
}

start
import -window root "$SHOTS/studio-main-frame.png"
xdotool key --clearmodifiers alt+f
sleep 1
import -window root "$SHOTS/studio-recent-files.png"
xdotool key Escape
sleep 0.5
quit

[ "$(value 'Shell\MRU_List' List)" = "$SAMPLES/Invoices/invoices.zqm" ] || fail "the sample is not in the recent files"
[ "$(value 'Shell\Dialogs' OpenProjectPath)" = "$SAMPLES" ] || fail "the open-project folder is not the samples folder"
[ "$(value 'Shell\StartUp' LastRunInstallationDateTime)" = "2026-12-14 08:00:00" ] || fail "the installation date is not kept"
for key in 'Shell\Frames|MainFrameRect' 'Shell\Frames|IsMainFrameMaximized' 'Shell|StatusBarIsVisible' \
           'Shell\Frames\Toolbar|Index 2' 'Shell\Frames\Toolbar|Style 8' 'Shell\Frames\Toolbar|Size 3' \
           'Shell\ImageView|LayoutScale' 'Shell\Dialogs|UserUnitsType' 'Shell\ColorScheme|ElementsColor'; do
  [ -n "$(value "${key%%|*}" "${key#*|}")" ] || fail "${key/|/ } was not saved at exit"
done
RECT=$(value 'Shell\Frames' MainFrameRect)
[ "$(for n in 2 4 7 3 8; do value 'Shell\Frames\Toolbar' "Index $n"; done | xargs)" = "1 2 3 4 5" ] ||
  fail "the bands were not stored in their first order"

# A second start of the same installation: no first run; what the first one saved comes back.
# The user had moved band 3 to the front.
sed -i 's/^"Index 3" = "4"$/"Index 3" = "0"/' "$USER_HIVE"
rm "$SAMPLES/Invoices/invoices.zqm"
: > "$SAMPLES/other.zqm"
start
quit
[ "$(value 'Shell\MRU_List' List)" = "$SAMPLES/Invoices/invoices.zqm" ] || fail "a second start filled the recent files again"
[ "$(value 'Shell\Frames' MainFrameRect)" = "$RECT" ] || fail "the window placement did not come back"
[ "$(for n in 3 2 4 7 8; do value 'Shell\Frames\Toolbar' "Index $n"; done | xargs)" = "1 2 3 4 5" ] ||
  fail "the moved band did not keep its place"

# A project named on the command line opens (as `make run` starts the studio on the sample); it
# becomes the first recent project. The build's sample is copied so that the test changes nothing.
SAMPLE_SOURCE="$BIN/../samples/Invoices"
if [ -f "$SAMPLE_SOURCE/Invoices.zqm" ]; then
  rm -rf "$SAMPLES/Sample"
  cp -r "$SAMPLE_SOURCE" "$SAMPLES/Sample"
  "$BIN/PraxelStudio" "$SAMPLES/Sample/Invoices.zqm" &
  PID=$!
  WINDOW=$(find_window "^Invoices - Praxel Studio$") || fail "the sample project did not open from the command line"
  xdotool windowmove "$WINDOW" 0 0 windowsize "$WINDOW" 100% 100%
  sleep 1.5
  import -window root "$SHOTS/project-open.png"
  quit
  value 'Shell\MRU_List' List | cut -d, -f1 | grep -qx "$SAMPLES/Sample/Invoices.zqm" ||
    fail "the opened project is not the first recent project"
fi

# Starts as from a desktop launcher, with no terminal to read: what goes wrong must show in a
# box. The box is screenshotted and closed with Return.
close_box() { # NAME TITLE: the box of that title must come up
  local box
  box=$(find_window "^$2\$") || fail "$1: no box came up"
  sleep 0.5
  import -window root "$SHOTS/studio-$1.png"
  xdotool windowfocus --sync "$box" key --clearmodifiers Return
  # Gone before the next box is looked for.
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | grep -qx "$box" || return 0
    sleep 0.1
  done
  fail "$1: the box did not close"
}
wait_end() { # NAME PID: the studio must end by itself; its exit code goes to END_RC
  for _ in $(seq 50); do kill -0 "$2" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$2" 2>/dev/null && { kill "$2"; fail "$1: the studio did not end"; }
  END_RC=0
  wait "$2" || END_RC=$?
}

# A studio installed without its resource module cannot start: a plain box says why, and the
# process ends with a failure code. (A missing module profile is made again by the profiler.)
COPY="$PRAXEL_SETTINGS_DIR/installed"
rm -rf "$COPY" && cp -a "$BIN" "$COPY" && rm "$COPY/PraxelStudioRes.res"
"$COPY/PraxelStudio" &
PID=$!
close_box "missing-resources" "PraxelStudio"
wait_end "missing resources" "$PID"
[ "$END_RC" != 0 ] || fail "without its resource module the studio ended with 0"
rm -rf "$COPY"

# A user settings file that cannot be read or written: the studio warns and still starts, and
# Exit still ends it.
mv "$USER_HIVE" "$USER_HIVE.kept"
mkdir "$USER_HIVE"
"$BIN/PraxelStudio" &
PID=$!
close_box "settings-unreadable" "PraxelStudio"
close_box "settings-not-saved" "PraxelStudio"
WINDOW=$(find_window "^Praxel Studio$") || fail "the studio did not start with settings it cannot write"
sleep 1
xdotool key --clearmodifiers ctrl+q
wait_end "unwritable settings" "$PID"
[ "$END_RC" = 0 ] || fail "with settings it cannot write the studio ended with $END_RC"
rmdir "$USER_HIVE"
mv "$USER_HIVE.kept" "$USER_HIVE"

# A damaged user settings file (a key deeper than any registry key can be): the damage is
# reported once, the file is kept aside as it was, and the studio starts and saves anew.
printf '[Software\\Orvane\\PraxelStudio\\10.0\\Shell%s]\n"LayoutScale" = "75"\n' "$(printf '\\k%.0s' $(seq 600))" > "$USER_HIVE"
cp "$USER_HIVE" "$PRAXEL_SETTINGS_DIR/damaged-copy"
"$BIN/PraxelStudio" &
PID=$!
close_box "settings-damaged" "PraxelStudio"
WINDOW=$(find_frame "^Praxel Studio$") || fail "the studio did not start after a damaged settings file"
sleep 1
xdotool key --clearmodifiers ctrl+q
wait_end "damaged settings" "$PID"
[ "$END_RC" = 0 ] || fail "after a damaged settings file the studio ended with $END_RC"
ASIDE=$(ls "$USER_HIVE".damaged-* 2>/dev/null || true)
[ "$(echo "$ASIDE" | grep -c .)" = 1 ] || fail "the damaged settings file was not set aside once"
cmp -s "$ASIDE" "$PRAXEL_SETTINGS_DIR/damaged-copy" || fail "the damaged settings file was not kept as it was"
[ -n "$(value 'Shell\Frames' IsMainFrameMaximized)" ] || fail "the studio did not save its settings anew after a damaged file"

echo "screenshots: $SHOTS/studio-main-frame.png $SHOTS/studio-recent-files.png $SHOTS/studio-settings-damaged.png"
