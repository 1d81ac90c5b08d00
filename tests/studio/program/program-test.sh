#!/usr/bin/env bash
# Starts the studio twice on fresh settings, as after an installation, and checks what it keeps;
# then once more over a damaged settings file. Screenshots of the main frame, of the File menu
# with the recent projects and of the damage report go to SCREENSHOT_DIR.
# It runs on a virtual screen of its own, so that keys and screenshots meet no other test's windows.
#   program-test.sh BIN_DIR SCREENSHOT_DIR        (needs Xvfb, xdotool and ImageMagick)
set -euo pipefail
if [ -z "${PROGRAM_TEST_SCREEN:-}" ]; then
  PROGRAM_TEST_SCREEN=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$@"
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

frame() { # waits for the main frame and fills the screen with it
  # The splash (480 x 280) and a start-up report (a box some 150 high) share the frame's title:
  # the frame is the one window of that title at least 400 high. A virtual screen has no window
  # manager to maximise it.
  for _ in $(seq 100); do
    sleep 0.2
    for WINDOW in $(xdotool search --onlyvisible --name "^Praxel Studio$" 2>/dev/null || true); do
      HEIGHT=$(xdotool getwindowgeometry --shell "$WINDOW" 2>/dev/null | sed -n 's/^HEIGHT=//p')
      [ "${HEIGHT:-0}" -ge 400 ] || continue
      xdotool windowmove "$WINDOW" 0 0 windowsize "$WINDOW" 100% 100% 2>/dev/null && { sleep 1; return; }
    done
  done
  fail "the main frame did not appear"
}
start() {
  "$BIN/PraxelStudio" &
  PID=$!
  frame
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
# A third start over a damaged settings file (a key deeper than any registry key can be): the
# damage is reported once, the file is kept aside as it was, and the studio starts and saves anew.
printf '[Software\\Orvane\\PraxelStudio\\10.0\\Shell%s]\n"LayoutScale" = "75"\n' "$(printf '\\k%.0s' $(seq 600))" > "$USER_HIVE"
cp "$USER_HIVE" "$PRAXEL_SETTINGS_DIR/damaged-copy"
"$BIN/PraxelStudio" &
PID=$!
xdotool search --sync --onlyvisible --pid "$PID" >/dev/null
sleep 1
import -window root "$SHOTS/studio-damaged-settings.png"
xdotool key --clearmodifiers Return
frame
quit
ASIDE=$(ls "$USER_HIVE".damaged-* 2>/dev/null || true)
[ "$(echo "$ASIDE" | grep -c .)" = 1 ] || fail "the damaged settings file was not set aside once"
cmp -s "$ASIDE" "$PRAXEL_SETTINGS_DIR/damaged-copy" || fail "the damaged settings file was not kept as it was"
[ -n "$(value 'Shell\Frames' MainFrameRect)" ] || fail "the studio did not save its settings anew after a damaged file"
echo "screenshots: $SHOTS/studio-main-frame.png $SHOTS/studio-recent-files.png $SHOTS/studio-damaged-settings.png"
