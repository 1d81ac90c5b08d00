#!/usr/bin/env bash
# Runs every test: the unit label directly, the gui label on the current display or,
# when there is none, under a virtual X server.
set -euo pipefail
BUILD_DIR=${1:-build}
cd "$BUILD_DIR"
JOBS=$(nproc)
ctest -L unit --output-on-failure -j "$JOBS"
if [ -n "${DISPLAY:-}" ]; then
  ctest -L gui --output-on-failure -j "$JOBS"
else
  xvfb-run -a -s "-screen 0 1600x1000x24" ctest -L gui --output-on-failure -j "$JOBS"
fi
