#!/usr/bin/env bash
# Runs every test, unit and gui labels in one pass so that one summary closes the run. Each gui
# test starts a virtual X server of its own, so no display is needed here.
set -euo pipefail
BUILD_DIR=${1:-build}
cd "$BUILD_DIR"
JOBS=$(nproc)
ctest --output-on-failure -j "$JOBS"
