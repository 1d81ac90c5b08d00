#!/usr/bin/env bash
# Runs every test, unit and gui labels in one pass so that one summary closes the run. Each gui
# test starts a virtual X server of its own, so no display is needed here.
set -euo pipefail
BUILD_DIR=${1:-build}
cd "$BUILD_DIR"
# Two tests per core: a gui test spends about half its time waiting for the display server, its
# timers and its child processes, so one per core leaves the cores half idle.
JOBS=$(( $(nproc) * 2 ))
ctest --output-on-failure -j "$JOBS"
