#!/usr/bin/env bash
# Runs every test, unit and gui labels in one pass so that one summary closes the run.
# Without a display the whole run goes under a virtual X server (unit tests don't mind).
set -euo pipefail
BUILD_DIR=${1:-build}
cd "$BUILD_DIR"
JOBS=$(nproc)
if [ -n "${DISPLAY:-}" ]; then
  ctest --output-on-failure -j "$JOBS"
else
  xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure -j "$JOBS"
fi
