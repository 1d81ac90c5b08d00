#!/usr/bin/env bash
# Runs every test, unit and gui labels in one pass so that one summary closes the run. Each gui
# test starts a virtual X server of its own, so no display is needed here.
set -euo pipefail
BUILD_DIR=${1:-build}
cd "$BUILD_DIR"
# Two tests per core: a gui test spends about half its time waiting for the display server, its
# timers and its child processes, so one per core leaves the cores half idle.
JOBS=$(( $(nproc) * 2 ))
# A gui test under a window manager on a fully loaded machine still fails now and then on the
# manager's timing (a window framed or moved a moment later than the test looked). A failed test
# runs once more; its first failure stays in the output above the summary, to be mended.
ctest --output-on-failure -j "$JOBS" --repeat until-pass:2
