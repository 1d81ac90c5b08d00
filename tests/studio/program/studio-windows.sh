# The studio's main window for the program tests (sourced): the visible window whose title
# matches and that is at least 400 high (the splash, 480 x 280, carries the frame's title too),
# waited for up to 30 seconds; when PID is set, the wait ends early once that process has gone.
find_frame() { # TITLE-PATTERN
  local window height
  for _ in $(seq 300); do
    [ -n "${PID:-}" ] && ! kill -0 "$PID" 2>/dev/null && return 1
    for window in $(xdotool search --onlyvisible --name "$1" 2>/dev/null || true); do
      height=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null | sed -n 's/^HEIGHT=//p')
      [ "${height:-0}" -ge 400 ] && { echo "$window"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
